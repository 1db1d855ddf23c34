// The PC board's automation settings, read once from the environment
// (the command line belongs to the program). The paths (GP2X_SIM_INPUT,
// GP2X_SIM_CAPTURE, GP2X_SIM_ROOT) are held absolute: a relative one is
// taken from the folder the process was started in, not from the folder
// the program moves into once it runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SimSettings {
    enum class Video { Window, Headless };
    Video video = Video::Headless;      // GP2X_SIM_VIDEO: window | headless
    int scale = 2;                      // GP2X_SIM_SCALE: window scale factor
    bool virtualClock = false;          // GP2X_SIM_CLOCK: real | virtual
    std::string inputScript;            // GP2X_SIM_INPUT: path of an input script
    std::string captureDir;             // GP2X_SIM_CAPTURE: folder for PNG captures, writable (empty: none)
    // GP2X_SIM_CAPTURE_FRAMES: "all" (default), "every:N", or a list "1,5,9".
    int captureEvery = 1;
    std::vector<long> captureList;
    long exitAfterFrames = -1;          // GP2X_SIM_FRAMES: hold the exit combination after N frames
    std::string root;                   // GP2X_SIM_ROOT: folder of the board's own files
    int batteryRaw = 746;               // GP2X_SIM_BATTERY: raw battery level; -1 ("none"): no "/dev/batt"
    int batteryState = -1;              // GP2X_SIM_BATTERY_STATE: "/dev/mmsp2adc" state 0-3; -1: absent
    std::string identity;               // GP2X_SIM_ID: identity EEPROM contents (absent when empty)
};

const SimSettings& GetSimSettings();
// Tests only: read the environment again.
void ReloadSimSettings();

}  // namespace platform
