// The board's battery state device, "/dev/mmsp2adc": every read gives 4
// bytes, the first 16-bit value (little-endian) the state of the settings
// (GP2X_SIM_BATTERY_STATE: 0 full, 1, 2, 3 empty), the second 0. Absent
// unless the setting gives one of those states.
#pragma once

#include <memory>

#include "platform/pc/SimDevice.h"

namespace platform {

class BatteryStateDevice : public SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override;
};

// Null (the device is absent) without a usable GP2X_SIM_BATTERY_STATE.
std::unique_ptr<SimDevice> MakeBatteryStateDevice();

}  // namespace platform
