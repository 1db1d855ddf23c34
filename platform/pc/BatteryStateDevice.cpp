/*
 * Serves the settings' battery state as a four-byte read, the 16-bit state little-endian and then
 * two zero bytes; a negative setting leaves the device absent.
 */
#include "platform/pc/BatteryStateDevice.h"

#include <cstdint>
#include <cstring>

#include "platform/pc/SimSettings.h"

namespace platform {

ssize_t BatteryStateDevice::Read(void* buffer, size_t size) {
    uint16_t state = static_cast<uint16_t>(GetSimSettings().batteryState);
    // State 2 reads as 02 00 00 00; a 3-byte buffer gets 02 00 00.
    uint8_t bytes[4] = {static_cast<uint8_t>(state & 0xFF), static_cast<uint8_t>(state >> 8), 0, 0};
    size_t n = size < sizeof bytes ? size : sizeof bytes;
    std::memcpy(buffer, bytes, n);
    return static_cast<ssize_t>(n);
}

std::unique_ptr<SimDevice> MakeBatteryStateDevice() {
    if (GetSimSettings().batteryState < 0) return nullptr;
    return std::make_unique<BatteryStateDevice>();
}

}  // namespace platform
