// The simulated devices the PC board serves from the start, by path.
#pragma once

#include <vector>

#include "platform/pc/SimDevice.h"

namespace platform {

struct BoardDevice {
    const char* path;
    SimDeviceFactory factory;
};

// Every device of the board. A factory may give null: the device is absent
// under the present settings ("/dev/mmsp2adc" by default). Paths of the
// catalogue that are not listed here ("/dev/hda", "/etc/open2x", ...) are
// absent unless the board's root folder holds a file for them.
std::vector<BoardDevice> BoardDevices();

}  // namespace platform
