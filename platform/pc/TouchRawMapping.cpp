/*
 * Maps a screen pixel's centre through the inverse of the default touch calibration to a raw
 * reading.
 */
#include "platform/pc/TouchRawMapping.h"

#include <cmath>

namespace platform {
namespace {

constexpr double kA0 = 6203.0, kA2 = -1501397.0;
constexpr double kA4 = -4200.0, kA5 = 16132680.0;

uint16_t Clamp(double v) {
    long long r = std::llround(v);
    if (r < 0) return 0;
    if (r > 0xFFFF) return 0xFFFF;
    return static_cast<uint16_t>(r);
}

}  // namespace

// Pixel 0: (32768 + 1501397) / 6203 rounds to 247.
uint16_t RawTouchX(int screenX) { return Clamp(((screenX + 0.5) * 65536.0 - kA2) / kA0); }
uint16_t RawTouchY(int screenY) { return Clamp(((screenY + 0.5) * 65536.0 - kA5) / kA4); }

}  // namespace platform
