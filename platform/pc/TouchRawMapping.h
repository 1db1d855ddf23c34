// Screen pixels to the touchscreen's raw coordinates, through the inverse of
// the default calibration (x = (6203 raw - 1501397) >> 16,
// y = (-4200 raw + 16132680) >> 16), so that a program without a
// calibration file sees the pixel that was touched.
#pragma once

#include <cstdint>

namespace platform {

// The raw value in the middle of the pixel's range, clamped to 0..65535.
uint16_t RawTouchX(int screenX);
uint16_t RawTouchY(int screenY);

}  // namespace platform
