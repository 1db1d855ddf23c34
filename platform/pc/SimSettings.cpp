#include "platform/pc/SimSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

long ToLong(const std::string& text, long fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return (end && *end == 0) ? v : fallback;
}

SimSettings Load() {
    SimSettings s;
    std::string video = Env("GP2X_SIM_VIDEO");
    if (video == "window") s.video = SimSettings::Video::Window;
    else if (video == "headless") s.video = SimSettings::Video::Headless;
    else s.video = Env("DISPLAY").empty() ? SimSettings::Video::Headless : SimSettings::Video::Window;

    long scale = ToLong(Env("GP2X_SIM_SCALE"), 2);
    s.scale = scale >= 1 && scale <= 8 ? static_cast<int>(scale) : 2;
    s.virtualClock = Env("GP2X_SIM_CLOCK") == "virtual";
    s.inputScript = Env("GP2X_SIM_INPUT");
    s.captureDir = Env("GP2X_SIM_CAPTURE");

    std::string frames = Env("GP2X_SIM_CAPTURE_FRAMES");
    if (frames.rfind("every:", 0) == 0) {
        long n = ToLong(frames.substr(6), 1);
        s.captureEvery = n >= 1 ? static_cast<int>(n) : 1;
    } else if (!frames.empty() && frames != "all") {
        s.captureEvery = 0;
        size_t pos = 0;
        while (pos <= frames.size()) {
            size_t comma = frames.find(',', pos);
            std::string item = frames.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            long n = ToLong(item, -1);
            if (n >= 0) s.captureList.push_back(n);
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }
    s.exitAfterFrames = ToLong(Env("GP2X_SIM_FRAMES"), -1);
    s.root = Env("GP2X_SIM_ROOT");
    std::string batteryText = Env("GP2X_SIM_BATTERY");
    long battery = ToLong(batteryText, 746);
    s.batteryRaw = batteryText == "none" ? -1 : battery >= 0 && battery <= 0xFFFF ? static_cast<int>(battery) : 746;
    long batteryState = ToLong(Env("GP2X_SIM_BATTERY_STATE"), -1);
    s.batteryState = batteryState >= 0 && batteryState <= 0xFFFF ? static_cast<int>(batteryState) : -1;
    s.identity = Env("GP2X_SIM_ID");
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
