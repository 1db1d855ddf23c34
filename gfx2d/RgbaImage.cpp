/*
 * Sizes the picture's pixel array, reusing it whenever its capacity already holds the requested
 * bytes; Resize zeroes only after ResizeForWriting succeeds, and Free drops the array.
 */
#include "gfx2d/RgbaImage.h"

#include <cstring>
#include <new>

#include "gfx2d/ImageLimits.h"

bool RgbaImage::Resize(int32_t width, int32_t height) {
    if (!ResizeForWriting(width, height)) return false;
    std::memset(pixels_.get(), 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
}

bool RgbaImage::ResizeForWriting(int32_t width, int32_t height) {
    if (!ImageSizeAllowed(width, height)) return false;
    int32_t bytes = width * height * 4;  // within the cap, so no overflow
    // Shrinking keeps the bigger array: 100x100 (40000 bytes) then 10x10 reuses it, capacity
    // staying 40000.
    if (capacity_ < bytes) {
        std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
        if (!fresh) return false;
        pixels_ = std::move(fresh);
        capacity_ = bytes;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RgbaImage::Free() {
    width_ = 0;
    height_ = 0;
    capacity_ = 0;
    pixels_.reset();
}
