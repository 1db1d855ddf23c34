// RgbaImage: the 32-bit picture every image file is read into.
//
// Pixels are 4 bytes in the order R, G, B, A, rows top-down without
// padding. Alpha is 255 for opaque pixels and 0 for transparent ones; only
// PNG files that carry alpha give other values. An empty picture has width,
// height and capacity 0 and no array.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

// Key colours are 0xBBGGRR numbers (red in the low byte), or this for none.
inline constexpr int32_t kNoKeyColour = -1;

inline bool MatchesKeyColour(uint8_t red, uint8_t green, uint8_t blue, int32_t key) {
    return key != kNoKeyColour &&
           (uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16) == static_cast<uint32_t>(key);
}

class RgbaImage {
public:
    RgbaImage() = default;
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;
    // Moving hands the array over and leaves the source empty.
    RgbaImage(RgbaImage&& other) noexcept { *this = std::move(other); }
    RgbaImage& operator=(RgbaImage&& other) noexcept {
        if (this != &other) {
            width_ = std::exchange(other.width_, 0);
            height_ = std::exchange(other.height_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            pixels_ = std::move(other.pixels_);
        }
        return *this;
    }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t capacity() const { return capacity_; }
    uint8_t* pixels() { return pixels_.get(); }
    const uint8_t* pixels() const { return pixels_.get(); }
    uint8_t* Pixel(int32_t x, int32_t y) { return pixels_.get() + (int64_t{y} * width_ + x) * 4; }
    const uint8_t* Pixel(int32_t x, int32_t y) const {
        return pixels_.get() + (int64_t{y} * width_ + x) * 4;
    }

    // Makes room for width x height pixels, all 0, 0, 0, 0. The array is
    // kept when its capacity suffices, else replaced by one of exactly the
    // size needed. False, with the picture unchanged, for sizes outside the
    // image-size cap or when no memory is left.
    bool Resize(int32_t width, int32_t height);
    // Resize without the zeroing, for readers that write every byte of the
    // width x height pixels themselves.
    bool ResizeForWriting(int32_t width, int32_t height);
    // Empties the picture and frees its array.
    void Free();

    // Reads a BMP file (header of 12 or 40 bytes; 1, 4, 8, 24 or 32 bits a
    // pixel, uncompressed). Pixels matching the key become 0, 0, 0, 0.
    // 1 on success; 0 on any failure, with the picture emptied.
    int LoadBmp(const char* path, int32_t key);
    // Reads a PNG file (grey, RGB, RGB with alpha or palette; 8 bits a
    // sample after expansion, grey with alpha refused). The key applies to
    // pixels of three-channel files only. 1 on success; 0 on failure, with
    // the picture left as it was.
    int LoadPng(const char* path, int32_t key);
    // Draws the built-in font: 128 x 64 pixels, 16 x 8 cells of 8 x 8.
    // False only when no memory is left (the picture is then unchanged).
    bool MakeBuiltinFont();

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::unique_ptr<uint8_t[]> pixels_;
    int32_t capacity_ = 0;
};
