/*
 * Runs lame by name through the PATH on a WAV file and waits for it to end. Each failure becomes a
 * message, and success returns empty text.
 */
#include "tools/assetgen/Mp3Encoder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace assetgen {

std::string EncodeMp3(const std::string& wavPath, const std::string& mp3Path) {
    // Mono, 96 kbit/s, quality setting 2, with no ReplayGain analysis.
    std::vector<std::string> args = {"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", "-q", "2",
                                     wavPath, mp3Path};
    std::vector<char*> argv;
    // The pointers point into args, which must outlive the spawn call.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return std::string("cannot run lame: ") + std::strerror(rc);
    int status = 0;
    // A wait cut short by a signal is retried; any other error gives up.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return "lost track of lame";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "lame failed to encode " + wavPath;
    return {};
}

}  // namespace assetgen
