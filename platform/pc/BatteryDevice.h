// The board's battery, "/dev/batt": every read gives the 16-bit raw level
// (little-endian) of the settings (GP2X_SIM_BATTERY, 746 = full by default;
// "none" leaves the board without it).
#pragma once

#include <memory>

#include "platform/pc/SimDevice.h"

namespace platform {

class BatteryDevice : public SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override;
};

// Null (the device is absent) when the settings say "none".
std::unique_ptr<SimDevice> MakeBatteryDevice();

}  // namespace platform
