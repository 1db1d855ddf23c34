/*
 * Serves the battery's raw level from the settings as two little-endian bytes; a negative level
 * leaves the device absent.
 */
#include "platform/pc/BatteryDevice.h"

#include <cstdint>
#include <cstring>

#include "platform/pc/SimSettings.h"

namespace platform {

ssize_t BatteryDevice::Read(void* buffer, size_t size) {
    uint16_t raw = static_cast<uint16_t>(GetSimSettings().batteryRaw);
    uint8_t bytes[2] = {static_cast<uint8_t>(raw & 0xFF), static_cast<uint8_t>(raw >> 8)};
    // A shorter buffer gets the leading bytes: a size of 1 gives only the low byte.
    size_t n = size < sizeof bytes ? size : sizeof bytes;
    std::memcpy(buffer, bytes, n);
    return static_cast<ssize_t>(n);
}

std::unique_ptr<SimDevice> MakeBatteryDevice() {
    if (GetSimSettings().batteryRaw < 0) return nullptr;
    return std::make_unique<BatteryDevice>();
}

}  // namespace platform
