// The board's simulated input devices.
#pragma once

#include <memory>

#include "platform/pc/SimDevice.h"

namespace platform {

// Fresh "/dev/GPIO" and "/dev/touchscreen/wm97xx" devices.
std::unique_ptr<SimDevice> MakeButtonDevice();
std::unique_ptr<SimDevice> MakeTouchDevice();

// Registers (again) "/dev/GPIO" and "/dev/touchscreen/wm97xx" with the device files.
void InstallInputDevices();

}  // namespace platform
