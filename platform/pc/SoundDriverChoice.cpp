/*
 * Probes whether the machine has any sound output (ALSA playback nodes, the OSS device, a
 * PulseAudio or PipeWire socket, ALSA configuration files). When none is found and SDL_AUDIODRIVER
 * is unset, it sets that variable to the dummy driver once. A later failure to open audio is
 * reported only when the variable holds a name, including the dummy set here.
 */
#include "platform/pc/SoundDriverChoice.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/pc/EnvText.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// An ALSA playback device node, /dev/snd/pcmC<card>D<device>p.
bool AlsaPlaybackDevice() {
    DIR* dir = opendir("/dev/snd");
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        // "pcmC0D0p" matches; a capture node such as "pcmC0D0c" does not, since its last letter is
        // 'c'.
        if (std::strncmp(entry->d_name, "pcmC", 4) == 0 && length > 4 && entry->d_name[length - 1] == 'p') {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// A PulseAudio or PipeWire server the user's programs can reach.
bool SoundServer() {
    if (!EnvText("PULSE_SERVER").empty()) return true;
    std::string runtime = EnvText("XDG_RUNTIME_DIR");
    // Without XDG_RUNTIME_DIR the usual per-user folder is tried, e.g. uid 1000 gives
    // /run/user/1000.
    if (runtime.empty()) runtime = "/run/user/" + std::to_string(getuid());
    return Exists(runtime + "/pulse/native") || Exists(runtime + "/pipewire-0") || Exists("/var/run/pulse/native");
}

// ALSA set up to play somewhere of its own choosing.
bool AlsaConfiguration() {
    const std::string home = EnvText("HOME");
    return Exists("/etc/asound.conf") || (!home.empty() && Exists(home + "/.asoundrc"));
}

bool SoundDeviceFound() {
    return AlsaPlaybackDevice() || Exists("/dev/dsp") || SoundServer() || AlsaConfiguration();
}

}  // namespace

void ChooseSoundDriver() {
    static std::once_flag decided;
    std::call_once(decided, [] {
        // getenv, not EnvText, so a variable set even to empty counts as the user's choice and no
        // probing happens.
        if (std::getenv("SDL_AUDIODRIVER") || SoundDeviceFound()) return;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::fflush(stdout);  // the program's lines so far come first
        std::fputs("sound: no sound device found; using the dummy driver (SDL_AUDIODRIVER=dummy), so nothing is heard\n",
                   stderr);
    });
}

void ReportSoundDriverFailure(const char* reason) {
    const std::string driver = EnvText("SDL_AUDIODRIVER");
    // Unset or empty means SDL picked its own driver, so there is nothing named to blame.
    if (driver.empty()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "SDL_AUDIODRIVER=\"%s\": no sound device opens with this driver (%s); nothing is heard\n",
                 driver.c_str(), reason != nullptr && *reason != '\0' ? reason : "no reason given");
}

}  // namespace platform
