#include "platform/pc/BoardDevices.h"

#include "platform/DeviceCatalogue.h"
#include "platform/pc/BatteryDevice.h"

namespace platform {

std::vector<BoardDevice> BoardDevices() {
    return {
        {kBatteryDevice, MakeBatteryDevice},
    };
}

}  // namespace platform
