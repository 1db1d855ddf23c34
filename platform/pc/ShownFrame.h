// The picture the board shows: 320 x 240 RGB565 pixels, rows of 640 bytes.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kShownWidth = 320;
constexpr int kShownHeight = 240;

// RGB565 widened to bytes: red (p >> 11) << 3, green ((p >> 5) & 63) << 2,
// blue (p & 31) << 3.
inline uint8_t Red565(uint16_t p) { return static_cast<uint8_t>((p >> 11) << 3); }
inline uint8_t Green565(uint16_t p) { return static_cast<uint8_t>(((p >> 5) & 63) << 2); }
inline uint8_t Blue565(uint16_t p) { return static_cast<uint8_t>((p & 31) << 3); }

}  // namespace platform
