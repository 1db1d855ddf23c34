#include "platform/pc/SimSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/EnvText.h"

namespace platform {
namespace {

// A value that cannot be used: one line on standard error naming the
// variable, the value, what is wrong with it and what is used instead.
void Refuse(const char* name, const std::string& value, const std::string& problem, const std::string& instead) {
    std::fprintf(stderr, "%s=\"%s\": %s; using %s\n", name, value.c_str(), problem.c_str(), instead.c_str());
}

// A whole decimal number from min to max, nothing else.
bool ParseWhole(const std::string& text, long min, long max, long* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

// The number held by the variable, or `fallback` when it is unset or holds
// no number from min to max (`problem` and `instead` then say so).
long WholeSetting(const char* name, long min, long max, long fallback, const char* problem, const char* instead) {
    const std::string text = EnvText(name);
    long v = fallback;
    if (!text.empty() && !ParseWhole(text, min, max, &v)) {
        Refuse(name, text, problem, instead);
        return fallback;
    }
    return v;
}

// The folder the process was started in, taken before main runs at the
// latest: the program moves into its own folder once it starts, and a
// relative path in a setting means one seen from where the user started
// it. Empty when the folder cannot be named (removed, say).
const std::string& StartingFolder() {
    static const std::string folder = [] {
        std::unique_ptr<char, decltype(&std::free)> name(getcwd(nullptr, 0), &std::free);
        return name ? std::string(name.get()) : std::string();
    }();
    return folder;
}
[[maybe_unused]] const std::string& g_startingFolderTaken = StartingFolder();

// A relative path made absolute against the starting folder; an absolute
// or empty one as it is (and a relative one too when that folder has no
// name).
std::string FromStartingFolder(const std::string& path) {
    if (path.empty() || path[0] == '/' || StartingFolder().empty()) return path;
    return StartingFolder() + "/" + path;
}

// The path held by the variable, made absolute (FromStartingFolder), when
// it names a readable file (`folder` false) or a folder (true); empty
// otherwise. A refusal names the value as the variable holds it.
std::string PathSetting(const char* name, bool folder, const char* instead) {
    const std::string given = EnvText(name);
    const std::string path = FromStartingFolder(given);
    if (path.empty()) return path;
    struct stat info;
    std::string problem;
    if (stat(path.c_str(), &info) != 0 || (!folder && access(path.c_str(), R_OK) != 0))
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (folder && !S_ISDIR(info.st_mode)) problem = "not a folder";
    else if (!folder && S_ISDIR(info.st_mode)) problem = "a folder, not a file";
    if (problem.empty()) return path;
    Refuse(name, given, problem, instead);
    return std::string();
}

// GP2X_SIM_CAPTURE: a folder that can be written, made when missing (not
// its parents), made absolute as PathSetting does; empty when unset or when
// it cannot be used.
std::string CaptureFolderSetting() {
    const char* const name = "GP2X_SIM_CAPTURE";
    const std::string given = EnvText(name);
    const std::string path = FromStartingFolder(given);
    if (path.empty()) return path;
    struct stat info;
    std::string problem;
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        problem = std::string("cannot be made (") + std::strerror(errno) + ")";
    else if (stat(path.c_str(), &info) != 0) problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (!S_ISDIR(info.st_mode)) problem = "not a folder";
    else if (access(path.c_str(), W_OK | X_OK) != 0)
        problem = std::string("cannot be written (") + std::strerror(errno) + ")";
    if (problem.empty()) return path;
    Refuse(name, given, problem, "no capture folder: nothing is captured");
    return std::string();
}

// GP2X_SIM_CAPTURE_FRAMES: "all", "every:N" or a list "1,5,9".
void LoadCaptureFrames(SimSettings* s) {
    const char* const name = "GP2X_SIM_CAPTURE_FRAMES";
    const std::string text = EnvText(name);
    if (text.empty() || text == "all") return;
    long n = 0;
    if (text.rfind("every:", 0) == 0) {
        if (ParseWhole(text.substr(6), 1, INT_MAX, &n)) s->captureEvery = static_cast<int>(n);
        else Refuse(name, text, "not every:N with N from 1 on", "all");
        return;
    }
    std::vector<long> frames;
    std::string used, refused;
    for (size_t pos = 0; pos <= text.size();) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, comma - pos);
        pos = comma + 1;
        if (item.empty()) continue;
        if (ParseWhole(item, 0, LONG_MAX, &n)) {
            frames.push_back(n);
            used += (used.empty() ? "" : ",") + item;
        } else {
            refused += (refused.empty() ? "" : ",") + item;
        }
    }
    if (frames.empty()) {
        Refuse(name, text, "not all, every:N or a list of frame numbers", "all");
        return;
    }
    if (!refused.empty()) Refuse(name, text, "not frame numbers: " + refused, used);
    s->captureEvery = 0;
    s->captureList = frames;
}

SimSettings Load() {
    SimSettings s;
    const bool display = !EnvText("DISPLAY").empty();
    const std::string video = EnvText("GP2X_SIM_VIDEO");
    if (video == "window") {
        s.video = SimSettings::Video::Window;
    } else if (video == "headless") {
        s.video = SimSettings::Video::Headless;
    } else {
        s.video = display ? SimSettings::Video::Window : SimSettings::Video::Headless;
        if (!video.empty())
            Refuse("GP2X_SIM_VIDEO", video, "not window or headless",
                   display ? "window (DISPLAY is set)" : "headless (DISPLAY is not set)");
    }
    s.scale = static_cast<int>(WholeSetting("GP2X_SIM_SCALE", 1, 8, 2, "not a whole number from 1 to 8", "2"));

    const std::string clock = EnvText("GP2X_SIM_CLOCK");
    s.virtualClock = clock == "virtual";
    if (!clock.empty() && clock != "virtual" && clock != "real")
        Refuse("GP2X_SIM_CLOCK", clock, "not real or virtual", "real");

    s.inputScript = PathSetting("GP2X_SIM_INPUT", false, "no input script");
    s.captureDir = CaptureFolderSetting();
    LoadCaptureFrames(&s);
    s.exitAfterFrames = WholeSetting("GP2X_SIM_FRAMES", 0, LONG_MAX, -1, "not a frame count (0 or more)",
                                     "no limit (the program runs until it is quit)");
    s.root = PathSetting("GP2X_SIM_ROOT", true, "none: the board has no files of its own");

    const std::string battery = EnvText("GP2X_SIM_BATTERY");
    if (battery == "none") s.batteryRaw = -1;
    else s.batteryRaw = static_cast<int>(WholeSetting("GP2X_SIM_BATTERY", 0, 0xFFFF, 746,
                                                      "not a level from 0 to 65535 or none", "746"));
    s.batteryState = static_cast<int>(WholeSetting("GP2X_SIM_BATTERY_STATE", 0, 3, -1,
                                                   "not a state from 0 (full) to 3 (empty)",
                                                   "none (no /dev/mmsp2adc)"));
    s.identity = EnvText("GP2X_SIM_ID");
    return s;
}

SimSettings& Instance() {
    static SimSettings settings = Load();
    return settings;
}

}  // namespace

const SimSettings& GetSimSettings() { return Instance(); }
void ReloadSimSettings() { Instance() = Load(); }

}  // namespace platform
