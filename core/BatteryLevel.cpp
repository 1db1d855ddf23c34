/*
 * Reads the battery charge in percent. It tries the raw-level device first and uses the state
 * device only when that device does not open, reading each through the platform device calls and
 * closing it before converting.
 */
#include "core/BatteryLevel.h"

#include <fcntl.h>

#include <cstdint>

#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"

namespace {

// For example, raw 712 gives (712 - 678) * 100 / 67 = 50.7, which truncates to 50.
int PercentOfRawLevel(uint16_t raw) {
    if (raw > 745) return 100;
    if (raw <= 678) return 0;
    return static_cast<int>(static_cast<float>(raw - 678) * 100.0f / 67.0f);
}

int PercentOfState(uint16_t state) {
    switch (state) {
    case 0:
        return 100;
    case 1:
        return 67;
    case 2:
        return 33;
    default:
        return 0;
    }
}

}  // namespace

int GetBatteryLevel() {
    int fd = platform::OpenDevice(platform::kBatteryDevice, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A read that delivers nothing leaves the level at 0.
        uint8_t raw[2] = {0, 0};
        platform::ReadDevice(fd, raw, sizeof raw);
        platform::CloseDevice(fd);
        // The two bytes form a little-endian 16-bit raw level.
        return PercentOfRawLevel(static_cast<uint16_t>(raw[0] | (raw[1] << 8)));
    }
    // A device that is missing or cannot be read leaves the preset state 3.
    uint8_t state[4] = {3, 0, 0, 0};
    fd = platform::OpenDevice(platform::kBatteryStateDevice, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        platform::ReadDevice(fd, state, sizeof state);
        platform::CloseDevice(fd);
    }
    // Only the first two of the four bytes are used, little-endian. An unread buffer keeps state
    // 3, which maps to 0.
    return PercentOfState(static_cast<uint16_t>(state[0] | (state[1] << 8)));
}
