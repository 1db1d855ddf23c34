// Colour conversions between the language's 0xBBGGRR numbers (red in the low
// byte) and the screen's RGB565 pixels.
#pragma once

#include <cstdint>

// 0xBBGGRR -> RGB565, taken as 16 bits.
inline uint16_t ColourTo565(int32_t colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    return static_cast<uint16_t>(((c >> 5) & 0x07E0u) | ((c >> 19) & 0x001Fu) | ((c << 8) & 0xF800u));
}

// RGB565 -> 0xBBGGRR; the low bits of each channel read back as 0.
inline int32_t Rgb565ToColour(uint16_t p) {
    return static_cast<int32_t>(((uint32_t{p} >> 11) << 3) | (((uint32_t{p} >> 5) & 63u) << 10) |
                                ((uint32_t{p} & 31u) << 19));
}

// The widening of one RGB565 pixel to bytes.
inline uint8_t Red565(uint16_t p) { return static_cast<uint8_t>((p >> 11) << 3); }
inline uint8_t Green565(uint16_t p) { return static_cast<uint8_t>(((p >> 5) & 63) << 2); }
inline uint8_t Blue565(uint16_t p) { return static_cast<uint8_t>((p & 31) << 3); }
