// The largest picture the runtime takes in or writes out.
//
// Every picture ends up in upper memory, whose largest free run is 16 MB;
// 32 MB of RGBA bytes (16 MB once converted to RGB565) is the cap. Sides
// are limited to what a signed 16-bit size holds.
#pragma once

#include <cstdint>

inline constexpr int32_t kMaxImageSide = 32767;
inline constexpr int64_t kMaxImageBytes = int64_t{32} * 1024 * 1024;  // at 4 bytes a pixel

// True when a picture of width x height pixels is within the cap
// (both sides at least 1).
inline bool ImageSizeAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * 4 <= kMaxImageBytes;
}
