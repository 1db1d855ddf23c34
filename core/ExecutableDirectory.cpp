/*
 * Finds the running executable's path by reading the link /proc/<pid>/exe, falling back to the
 * absolute form of the variable "_" and then to "./". Each lookup copies the uncut path into a
 * static buffer, which LastExecutablePath serves until the next lookup. It then cuts the path at
 * its last separator to give the directory. ChangeDirectoryLogged is the logged chdir that
 * start-up and the end sequence both use.
 */
#include "core/ExecutableDirectory.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The uncut path of the last lookup.
char g_executablePath[PATH_MAX] = "./";
}  // namespace

const char* LastExecutablePath() { return g_executablePath; }

StringValue FindExecutableDirectory() {
    std::puts("get pid");
    char link[64];
    // 64 bytes hold "/proc/", the digits of any int and "/exe".
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(getpid()));
    return FindExecutableDirectoryFromLink(link);
}

StringValue FindExecutableDirectoryFromLink(const char* linkPath) {
    char path[PATH_MAX];
    path[0] = 0;
    std::puts("read link");
    // readlink writes no terminator and returns the byte count, or -1 on failure, so both checks
    // below are needed before the text is terminated.
    ssize_t n = readlink(linkPath, path, sizeof path);
    // A text that fills the whole buffer may have been cut: it counts as
    // not read.
    if (n > 0 && static_cast<size_t>(n) < sizeof path) {
        path[n] = 0;
        std::printf("exepath via /proc/ = %s\n", path);
    } else {
        std::puts("exepath via /proc/ failed");
        const char* underscore = std::getenv("_");
        // With a null buffer realpath allocates the result, which is freed below on every path;
        // free of null does nothing.
        char* absolute = underscore ? realpath(underscore, nullptr) : nullptr;
        if (absolute && absolute[0] != 0 && std::strlen(absolute) < sizeof path) {
            std::printf("getenv(\"_\") returns: %s\n", absolute);
            std::strcpy(path, absolute);
        } else {
            std::puts("exepath totally failed");
            std::strcpy(path, "./");
        }
        std::free(absolute);
    }
    std::memcpy(g_executablePath, path, sizeof path);
    // Example: the fallback "./" becomes "." and "/opt/game/run" becomes "/opt/game".
    CutAtLastSeparator(path);
    return StringValue(path);
}

void CutAtLastSeparator(char* text) {
    for (size_t i = std::strlen(text); i >= 1; --i) {
        if (text[i] == '/' || text[i] == '\\') {
            text[i] = 0;
            return;
        }
    }
}

bool ChangeDirectoryLogged(const char* directory) {
    bool changed = chdir(directory) == 0;
    std::printf("chdir(\"%s\") = %d\n", directory, changed ? 1 : 0);
    return changed;
}
