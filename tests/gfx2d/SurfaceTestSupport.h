// Small synthetic images for the image and screen-object tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/Surface16.h"
#include "gfx2d/UpperMemory.h"

namespace surfacetest {

// Fills an image with the given pixels (rows top-down), its key and has-key
// flag; row flags are computed from the pixels when the image has a key.
inline void MakeSurface(Surface16& s, int32_t w, int32_t h, const std::vector<uint16_t>& pixels, uint16_t key,
                        uint8_t hasKey) {
    s.Free();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h);
    s.pixels = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(w * h * 2)));
    s.rowFlags = static_cast<uint8_t*>(UpperMallocZeroed(static_cast<uint32_t>(h)));
    ASSERT_NE(s.pixels, nullptr);
    ASSERT_NE(s.rowFlags, nullptr);
    std::memcpy(s.pixels, pixels.data(), pixels.size() * 2);
    s.width = w;
    s.height = h;
    s.key = key;
    s.hasKey = hasKey;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            if (hasKey && pixels[j * w + i] == key) s.rowFlags[j] = 1;
        }
    }
}

// An image of one colour.
inline void MakeSolid(Surface16& s, int32_t w, int32_t h, uint16_t colour, uint16_t key = kNoKeyPixelsKey,
                      uint8_t hasKey = 0) {
    MakeSurface(s, w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour), key, hasKey);
}

// An image whose pixel (i, j) is distinct: 1 + i + 64 * j.
inline void MakeNumbered(Surface16& s, int32_t w, int32_t h) {
    std::vector<uint16_t> p;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) p.push_back(static_cast<uint16_t>(1 + i + 64 * j));
    }
    MakeSurface(s, w, h, p, kNoKeyPixelsKey, 0);
}

inline uint16_t NumberedAt(int32_t i, int32_t j) { return static_cast<uint16_t>(1 + i + 64 * j); }

// A picture from RGBA byte quadruples.
inline RgbaImage Picture(int32_t w, int32_t h, const std::vector<uint32_t>& rgba) {
    RgbaImage picture;
    EXPECT_TRUE(picture.Resize(w, h));
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t c = rgba[static_cast<size_t>(j) * w + i];
            uint8_t* p = picture.Pixel(i, j);
            p[0] = static_cast<uint8_t>(c >> 24);
            p[1] = static_cast<uint8_t>(c >> 16);
            p[2] = static_cast<uint8_t>(c >> 8);
            p[3] = static_cast<uint8_t>(c);
        }
    }
    return picture;
}

inline uint16_t BackAt(int32_t x, int32_t y) { return g_gp2xScreen.backBuffer[y * 320 + x]; }

}  // namespace surfacetest
