/*
 * Implements the float RGBA picture, with pixels stored row by row in one vector. Blend lays a
 * colour over a pixel with the usual over rule, Paste applies Blend to every pixel of another
 * picture, and each transform returns a new picture. Quantise is the last step before a file is
 * written: it rounds to bytes, makes alpha all-or-nothing and moves any opaque colour off the key
 * colour the game will use.
 */
#include "tools/assetgen/Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Plain linear interpolation, not clamped: mixing a red of 0 with one of 200 at t = 0.25 gives 50.
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Each channel is capped only from above, so scaling (255, 100, 0) by 1.5 gives (255, 150, 0).
Rgb Scale(const Rgb& c, float f) {
    return Rgb{std::min(255.0f, c.r * f), std::min(255.0f, c.g * f), std::min(255.0f, c.b * f)};
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Image::Blend(int x, int y, const Rgb& colour, float opacity) {
    if (!Contains(x, y) || opacity <= 0.0f) return;
    opacity = std::min(opacity, 1.0f);
    Pixel& p = At(x, y);
    // Over rule with straight colours: at opacity 0.5 on a transparent pixel, outA is 0.5 and keep
    // is 0, so the colour is stored unchanged at half alpha; on an opaque pixel, outA is 1 and the
    // result is an even average.
    float outA = opacity + p.a * (1.0f - opacity);
    if (outA <= 0.0f) return;
    float keep = p.a * (1.0f - opacity);
    p.r = (colour.r * opacity + p.r * keep) / outA;
    p.g = (colour.g * opacity + p.g * keep) / outA;
    p.b = (colour.b * opacity + p.b * keep) / outA;
    p.a = outA;
}

void Image::Set(int x, int y, const Rgb& colour, float alpha) {
    if (!Contains(x, y)) return;
    At(x, y) = Pixel{colour.r, colour.g, colour.b, alpha};
}

void Image::Fill(const Rgb& colour, float alpha) {
    for (Pixel& p : pixels_) p = Pixel{colour.r, colour.g, colour.b, alpha};
}

// The source alpha becomes the opacity, and Blend drops any part falling outside this picture.
void Image::Paste(const Image& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j) {
        for (int i = 0; i < other.Width(); ++i) {
            const Pixel& s = other.At(i, j);
            Blend(x + i, y + j, Rgb{s.r, s.g, s.b}, s.a);
        }
    }
}

Image Image::Rotated180() const {
    Image out(width_, height_);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) out.At(width_ - 1 - i, height_ - 1 - j) = At(i, j);
    return out;
}

Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (Contains(x + i, y + j)) out.At(i, j) = At(x + i, y + j);
    return out;
}

// factor must be positive, as each output pixel reads source pixel (i / factor, j / factor).
Image Image::Enlarged(int factor) const {
    Image out(width_ * factor, height_ * factor);
    for (int j = 0; j < out.Height(); ++j)
        for (int i = 0; i < out.Width(); ++i) out.At(i, j) = At(i / factor, j / factor);
    return out;
}

Image Image::Rotated(double degrees) const {
    const double a = degrees * 3.14159265358979 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double hw = width_ / 2.0, hh = height_ / 2.0;
    const double ow = std::fabs(c) * width_ + std::fabs(s) * height_;
    const double oh = std::fabs(s) * width_ + std::fabs(c) * height_;
    // The box of the turned picture plus a 2-pixel margin; at 0 degrees a 10 by 20 picture becomes
    // 12 by 22.
    Image out(static_cast<int>(std::ceil(ow)) + 2, static_cast<int>(std::ceil(oh)) + 2);
    const double ocx = out.width_ / 2.0, ocy = out.height_ / 2.0;
    constexpr int kSamples = 4;
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            float r = 0, g = 0, b = 0, alpha = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Each of the 4 by 4 sample points is turned back by the angle about the
                    // output centre to find the source pixel it falls in.
                    double dx = x + (sx + 0.5) / kSamples - ocx, dy = y + (sy + 0.5) / kSamples - ocy;
                    double u = c * dx + s * dy + hw, v = -s * dx + c * dy + hh;
                    int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
                    if (!Contains(iu, iv)) continue;
                    const Pixel& p = At(iu, iv);
                    // Colour is weighted by alpha so misses and transparent samples do not pull
                    // edges toward black; if 8 of 16 samples hit an opaque pixel, the result keeps
                    // that colour at alpha 0.5.
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    alpha += p.a;
                }
            }
            if (alpha <= 0) continue;
            out.At(x, y) = Pixel{r / alpha, g / alpha, b / alpha, alpha / (kSamples * kSamples)};
        }
    }
    return out;
}

namespace {

uint8_t ToByte(float v) {
    long n = std::lround(v);
    // Rounds to nearest and clamps, so 255.6 becomes 255 and -0.4 becomes 0.
    return static_cast<uint8_t>(std::clamp(n, 0L, 255L));
}

}  // namespace

Bytes8 Quantise(const Image& image, KeyRule rule) {
    Bytes8 out;
    out.width = image.Width();
    out.height = image.Height();
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    size_t o = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x, o += 4) {
            const Pixel& p = image.At(x, y);
            // Alpha below one half becomes fully transparent; anything else is stored fully
            // opaque.
            if (p.a < 0.5f) {
                out.rgba[o] = out.rgba[o + 1] = out.rgba[o + 2] = out.rgba[o + 3] = 0;
                continue;
            }
            uint8_t r = ToByte(p.r), g = ToByte(p.g), b = ToByte(p.b);
            // Only colours inside the key's range change: under BlackIsKey, (5, 2, 7) becomes (8,
            // 8, 10), outside because r is 8; under MagentaIsKey, (255, 0, 130) only has g raised
            // to 4.
            if (rule == KeyRule::BlackIsKey) {
                // RGB565 black (the key) covers r < 8, g < 4, b < 8.
                if (r < 8 && g < 4 && b < 8) r = 8, g = 8, b = 10;
            } else {
                // RGB565 0xF810 (the default key) covers r >= 248, g < 4, 128 <= b < 136.
                if (r >= 248 && g < 4 && b >= 128 && b < 136) g = 4;
            }
            out.rgba[o] = r;
            out.rgba[o + 1] = g;
            out.rgba[o + 2] = b;
            out.rgba[o + 3] = 255;
        }
    }
    return out;
}

}  // namespace assetgen
