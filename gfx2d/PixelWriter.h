// Pixel writers: combine one RGB565 source colour with a back-buffer pixel in
// place, for the display's alpha mode (plain, additive, blended). The
// additive and blended writers read the alpha mode from the display object.
#pragma once

#include <cstdint>

using PixelWriter = void (*)(uint16_t* pixel, uint16_t colour);

// d := s.
void WritePixelPlain(uint16_t* pixel, uint16_t colour);
// Alpha a < 0: each channel s * (-a) / 256 + d * (256 + a) / 256.
void WritePixelBlend(uint16_t* pixel, uint16_t colour);
// Alpha a > 0: each channel d + s * a / 256, saturated.
void WritePixelAdd(uint16_t* pixel, uint16_t colour);

// The same combinations for an explicit alpha.
inline uint16_t BlendPixel565(uint16_t d, uint16_t s, int32_t a) {
    const uint32_t src = s, dst = d;
    const uint32_t ws = static_cast<uint32_t>(-a), wd = static_cast<uint32_t>(256 + a);
    uint32_t r = ((((src & 0xF800u) * ws) >> 8) + (((dst & 0xF800u) * wd) >> 8)) & 0xF800u;
    uint32_t g = ((((src & 0x07E0u) * ws) >> 8) + (((dst & 0x07E0u) * wd) >> 8)) & 0x07E0u;
    uint32_t b = ((((src & 0x001Fu) * ws) >> 8) + (((dst & 0x001Fu) * wd) >> 8)) & 0x001Fu;
    return static_cast<uint16_t>(r | g | b);
}

inline uint32_t AddChannel565(uint32_t dst, uint32_t src, uint32_t a, uint32_t mask) {
    uint32_t t = (dst & mask) + (((src & mask) * a) >> 8);
    return t > mask ? mask : (t & mask);
}

inline uint16_t AddPixel565(uint16_t d, uint16_t s, int32_t a) {
    const uint32_t w = static_cast<uint32_t>(a);
    return static_cast<uint16_t>(AddChannel565(d, s, w, 0xF800u) | AddChannel565(d, s, w, 0x07E0u) |
                                 AddChannel565(d, s, w, 0x001Fu));
}
