#include "platform/TempFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

char g_folder[1100];
bool g_tried = false;
pid_t g_owner = 0;

// Removes the folder and the files left in it; only the process that made
// the folder does so (a forked child shares the path but not the folder).
void RemoveTempFolder() {
    if (g_folder[0] == 0 || getpid() != g_owner) return;
    if (DIR* dir = opendir(g_folder)) {
        while (dirent* e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            char path[2048];
            std::snprintf(path, sizeof path, "%s%s", g_folder, e->d_name);
            unlink(path);
        }
        closedir(dir);
    }
    size_t n = std::strlen(g_folder);
    g_folder[n - 1] = 0;  // without the trailing '/'
    rmdir(g_folder);
    g_folder[0] = 0;
}

}  // namespace

const char* ArchiveTempFolder() {
    if (!g_tried) {
        g_tried = true;
        const char* base = std::getenv("TMPDIR");
        if (base == nullptr || base[0] == 0) base = "/tmp";
        char pattern[1024];
        int n = std::snprintf(pattern, sizeof pattern, "%s/gp2x-unpack.XXXXXX", base);
        // Room for the trailing '/' and the longest temporary name (5 + 255).
        if (n > 0 && n < static_cast<int>(sizeof pattern) - 300 && mkdtemp(pattern) != nullptr) {
            chmod(pattern, 0700);
            std::snprintf(g_folder, sizeof g_folder, "%s/", pattern);
            g_owner = getpid();
            std::atexit(RemoveTempFolder);
        }
    }
    return g_folder[0] ? g_folder : nullptr;
}

}  // namespace platform
