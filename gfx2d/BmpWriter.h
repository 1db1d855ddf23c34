// Writing 24-bit BMP files.
//
// The file has the standard 14-byte file header and 40-byte info header,
// the pixel data at offset 54, rows bottom-up, each padded with zeros to a
// multiple of 4 bytes, 3 bytes a pixel in the order B, G, R.
#pragma once

#include <cstdint>

// A colour given as its three bytes.
struct BgrColour {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
};

// The colour key pixels are written as (red 255, green 0, blue 128): the
// default sprite key, so they disappear again when loaded with it.
inline constexpr BgrColour kBmpKeyPixel{128, 0, 255};

// Writes width x height pixels taken from a buffer of 3 bytes a pixel
// (B, G, R) whose rows are rowPixels pixels long: the first height rows,
// the first of them the picture's top when topDown is true, its bottom
// otherwise. Pixels equal to *key (when key is given) are written as
// kBmpKeyPixel. Every write is checked: on a failure what was written is
// dropped and an earlier file of that name stays as it was. Sizes outside
// the image-size cap write nothing. 1 written, 0 not.
int SaveBmp24(const char* path, const uint8_t* pixels, int width, int height, int rowPixels, bool topDown,
              const BgrColour* key);
