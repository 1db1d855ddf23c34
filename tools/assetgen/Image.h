// A floating-point RGBA picture that the generator paints into before it is
// written out. Colour channels run from 0 to 255, alpha from 0 to 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

constexpr Rgb MakeRgb(int r, int g, int b) {
    return Rgb{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t);
Rgb Scale(const Rgb& c, float f);

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Lays a colour over pixel (x, y) with the given opacity (0..1);
    // points outside the picture are ignored.
    void Blend(int x, int y, const Rgb& colour, float opacity);
    // Replaces pixel (x, y) outright.
    void Set(int x, int y, const Rgb& colour, float alpha = 1.0f);
    void Fill(const Rgb& colour, float alpha = 1.0f);
    // Lays another picture over this one with its corner at (x, y).
    void Paste(const Image& other, int x, int y);

    Image Rotated180() const;
    Image Crop(int x, int y, int w, int h) const;
    // Nearest-neighbour enlargement by a whole factor.
    Image Enlarged(int factor) const;
    // A copy turned by the angle (degrees, clockwise on screen) about its
    // centre, in a picture just large enough to hold it; edges are smoothed.
    Image Rotated(double degrees) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// The 8-bit form of a picture as it goes into a file: RGBA bytes, rows
// top-down. Alpha is only ever 0 or 255 (the runtime treats any non-zero
// alpha as opaque); a transparent pixel is stored as 0, 0, 0, 0.
struct Bytes8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// How the picture will be keyed when the game loads it.
enum class KeyRule {
    BlackIsKey,    // loaded after SetTransparentColour(0): opaque ink must never be RGB565 black
    MagentaIsKey,  // keeps the default key 255, 0, 128: no pixel may match it
};

// Rounds the picture to bytes and nudges any opaque colour that the game
// would take for its key colour to the nearest safe colour.
Bytes8 Quantise(const Image& image, KeyRule rule);

}  // namespace assetgen
