/*
 * Lists the board's four simulated devices, each catalogue path paired with the factory that makes
 * a fresh device on each open.
 */
#include "platform/pc/BoardDevices.h"

#include "platform/DeviceCatalogue.h"
#include "platform/pc/BatteryDevice.h"
#include "platform/pc/BatteryStateDevice.h"
#include "platform/pc/InputDevices.h"

namespace platform {

std::vector<BoardDevice> BoardDevices() {
    return {
        {kBatteryDevice, MakeBatteryDevice},
        {kBatteryStateDevice, MakeBatteryStateDevice},
        {kButtonDevice, MakeButtonDevice},
        {kTouchDevice, MakeTouchDevice},
    };
}

}  // namespace platform
