// Colour conversions between the language's 0xBBGGRR numbers (red in the low
// byte) and the screen's RGB565 pixels.
#pragma once

#include <cstdint>

// 0xBBGGRR -> RGB565, taken as 16 bits.
inline uint16_t ColourTo565(int32_t colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    return static_cast<uint16_t>(((c >> 5) & 0x07E0u) | ((c >> 19) & 0x001Fu) | ((c << 8) & 0xF800u));
}

// 8-bit red, green and blue -> RGB565 (the low bits of each channel dropped).
inline uint16_t Rgb565(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

// 0xRRGGBB (blue in the low byte, as B, G, R bytes read little-endian)
// -> RGB565; the same pixel as Rgb565 of the three bytes. Bits above the
// 24 are ignored.
inline uint16_t Rgb888To565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 8) & 0xF800u) | ((rgb >> 5) & 0x07E0u) | ((rgb >> 3) & 0x001Fu));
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
