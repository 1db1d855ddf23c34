/*
 * Builds a 24-bit BMP in memory and then writes it in one go. Each source row is copied into a
 * zeroed buffer in the file's bottom-up order, with key-coloured pixels swapped for kBmpKeyPixel.
 * The 54 header bytes from BuildHeaders and then the buffer go to a stream from
 * OpenImageFileForWriting, and FinishImageFile settles the outcome.
 */
#include "gfx2d/BmpWriter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"

namespace {

constexpr int kHeaderBytes = 54;

void PutU16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
    PutU16(at, v);
    PutU16(at + 2, v >> 16);
}

// The memset leaves these fields at zero: the reserved words, compression (none), image size, and
// the colours-used and colours-important counts.
void BuildHeaders(uint8_t (&h)[kHeaderBytes], int width, int height, uint32_t dataBytes) {
    std::memset(h, 0, sizeof h);
    h[0] = 'B';
    h[1] = 'M';
    PutU32(h + 2, kHeaderBytes + dataBytes);
    PutU32(h + 10, kHeaderBytes);  // data offset
    PutU32(h + 14, 40);            // info header size
    PutU32(h + 18, static_cast<uint32_t>(width));
    PutU32(h + 22, static_cast<uint32_t>(height));  // positive: rows bottom-up
    PutU16(h + 26, 1);                              // planes
    PutU16(h + 28, 24);                             // bits a pixel
    PutU32(h + 38, 10000);                          // pixels a metre, both ways
    PutU32(h + 42, 10000);
}

}  // namespace

int SaveBmp24(const char* path, const uint8_t* pixels, int width, int height, int rowPixels, bool topDown,
              const BgrColour* key) {
    if (!pixels || !ImageSizeAllowed(width, height) || rowPixels < width) return 0;
    // Rows are padded to a multiple of 4 bytes, so a width of 5 gives 15 bytes, rounded up to 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t dataBytes = stride * static_cast<size_t>(height);
    // The trailing () zero-fills the buffer, so every row's pad bytes are written as zeros.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[dataBytes]());
    if (!data) return 0;
    for (int j = 0; j < height; ++j) {  // file row j counts from the bottom
        // With topDown, file row 0 (the picture's bottom) takes the last source row. Source rows
        // are stepped by rowPixels, not width.
        const int sourceRow = topDown ? height - 1 - j : j;
        const uint8_t* in = pixels + static_cast<size_t>(sourceRow) * static_cast<size_t>(rowPixels) * 3;
        uint8_t* out = data.get() + static_cast<size_t>(j) * stride;
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            if (key && in[0] == key->blue && in[1] == key->green && in[2] == key->red) {
                out[0] = kBmpKeyPixel.blue;
                out[1] = kBmpKeyPixel.green;
                out[2] = kBmpKeyPixel.red;
            } else {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    uint8_t headers[kHeaderBytes];
    BuildHeaders(headers, width, height, static_cast<uint32_t>(dataBytes));

    FILE* stream = OpenImageFileForWriting(path);
    if (!stream) return 0;
    const bool written = std::fwrite(headers, 1, sizeof headers, stream) == sizeof headers &&
                         std::fwrite(data.get(), 1, dataBytes, stream) == dataBytes &&
                         std::fflush(stream) == 0;
    // FinishImageFile is told whether both writes and the flush succeeded.
    return FinishImageFile(stream, written) ? 1 : 0;
}
