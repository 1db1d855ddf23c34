// Stands in for a program that another one hands over to: records the
// argument 0 it was started with, its working folder and its argument count
// in "launched.txt" in its working folder, and says so.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    if (FILE* f = std::fopen("launched.txt", "a")) {
        std::fprintf(f, "%s|%s|%d\n", argv[0], cwd, argc);
        std::fclose(f);
    }
    std::printf("launched %s\n", argv[0]);
    return 0;
}
