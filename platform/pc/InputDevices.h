// The board's simulated input devices.
#pragma once

namespace platform {

// Registers "/dev/GPIO" and "/dev/touchscreen/wm97xx" with the device files.
void InstallInputDevices();

}  // namespace platform
