// Process hand-over is the same on the handheld and on the PC: the real
// execl and system of the C library.
#include "platform/Launcher.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

bool CanExecute(const char* file) { return access(file, X_OK) == 0; }

int ReplaceProcess(const char* file, const char* argv0) {
    std::fflush(stdout);
    std::fflush(stderr);
    return execl(file, argv0, static_cast<char*>(nullptr));
}

int ShellCommand(const char* command) {
    std::fflush(stdout);
    return std::system(command);
}

}  // namespace platform
