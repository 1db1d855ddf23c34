#include "gfx2d/Surface16.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "gfx2d/Blitter.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/UpperMemory.h"
#include "gl/RenderContext.h"
#include "platform/DeviceCatalogue.h"

namespace {

constexpr int64_t kScreenStridePixels = platform::kFrameRowBytes / 2;

// Sides and areas an image may have (both sides at least 1).
bool SurfaceSizeAllowed(int64_t w, int64_t h) { return ImageSizeAllowed(w, h); }

void PrintOutOfMemory() { std::puts("Out of memory"); }

// The rotation's sine of an angle in degrees, 16.16; see RotoZoomSine.
int32_t ApproximateSine(float a) {
    if (std::isnan(a)) a = 0.0f;
    // The stepwise reduction is what the rotation has always done; above
    // 2^24 a step of 360 no longer changes a float, so the remainder is
    // taken instead.
    constexpr float kStepLimit = 16777216.0f;
    if (std::fabs(a) <= kStepLimit) {
        while (a > 360.0f) a -= 360.0f;
        while (a < 0.0f) a += 360.0f;
    } else {
        a = std::fmod(a, 360.0f);
        if (std::isnan(a)) a = 0.0f;
        if (a < 0.0f) a += 360.0f;
    }
    if (a > 180.0f) a = 180.0f - a;
    const float x = a / 57.296f;
    const float y = 1.2732446f * x - 0.40528795f * x * std::fabs(x);
    const float s = y + 0.225f * (y * std::fabs(y) - y);
    return static_cast<int32_t>(s * 65536.0f);
}

// The columns X of [0, size) where lo <= column[X] < hi, for column terms
// that rise (or fall) monotonically with X: one run, [first, end).
std::pair<int64_t, int64_t> RunWithin(const std::vector<int64_t>& column, bool rising, int64_t lo, int64_t hi) {
    const auto begin = column.begin(), end = column.end();
    if (rising) {
        const auto first = std::partition_point(begin, end, [lo](int64_t t) { return t < lo; });
        const auto last = std::partition_point(first, end, [hi](int64_t t) { return t < hi; });
        return {first - begin, last - begin};
    }
    const auto first = std::partition_point(begin, end, [hi](int64_t t) { return t >= hi; });
    const auto last = std::partition_point(first, end, [lo](int64_t t) { return t >= lo; });
    return {first - begin, last - begin};
}

// True when (u, v) lies on the image's pixels and differs from its key.
inline bool OpaqueAt(const Surface16& image, int64_t u, int64_t v) {
    if (!image.pixels || u < 0 || v < 0 || u >= image.width || v >= image.height) return false;
    return image.pixels[v * image.width + u] != image.key;
}

}  // namespace

int32_t RotoZoomSine(float angle) { return ApproximateSine(angle); }

int32_t RotoZoomCosine(float angle) {
    // An angle that is not a number, or endless, counts as 0.
    if (!std::isfinite(angle)) angle = 0.0f;
    return ApproximateSine(angle + 90.0f);
}

Surface16::~Surface16() { Free(); }

void Surface16::Free() {
    // A sprite bound as the GL texture is unbound with its pixels.
    RenderContext::ForgetTexture(pixels);
    if (pixels) UpperFree(pixels);
    if (rowFlags) UpperFree(rowFlags);
    pixels = nullptr;
    rowFlags = nullptr;
    width = 0;
    height = 0;
    hasKey = 0;
}

void Surface16::FromRgba(const RgbaImage& picture, int32_t keyColour, const ImageRect* rect) {
    key = ColourTo565(keyColour);
    Free();

    int64_t c0 = 0, c1 = int64_t{picture.width()} - 1, r0 = 0, r1 = int64_t{picture.height()} - 1;
    if (rect) {
        c0 = rect->firstColumn;
        c1 = std::min<int64_t>(rect->lastColumn, c1);
        r0 = rect->firstRow;
        r1 = std::min<int64_t>(rect->lastRow, r1);
    }
    // Rows and columns before the picture's first hold nothing.
    c0 = std::max<int64_t>(c0, 0);
    r0 = std::max<int64_t>(r0, 0);
    if (c1 < c0 || r1 < r0 || !picture.pixels()) {
        // An empty or inverted rectangle (such as a glyph cell of a picture
        // smaller than one glyph) gives an empty image.
        key = kNoKeyPixelsKey;
        return;
    }

    if (!AllocateRows(c1 - c0 + 1, r1 - r0 + 1, keyColour)) return;
    uint16_t* out = pixels;
    for (int64_t j = r0; j <= r1; ++j) {
        uint8_t flag = 0;
        const uint8_t* in = picture.Pixel(static_cast<int32_t>(c0), static_cast<int32_t>(j));
        for (int64_t i = c0; i <= c1; ++i, in += 4) {
            if (in[3] != 0) {
                *out++ = Rgb565(in[0], in[1], in[2]);
            } else {
                *out++ = key;
                flag = 1;
            }
        }
        rowFlags[j - r0] = flag;
    }
    FinishRows();
}

bool Surface16::AllocateRows(int64_t w, int64_t h, int32_t keyColour) {
    key = ColourTo565(keyColour);
    Free();
    if (!SurfaceSizeAllowed(w, h)) {
        PrintOutOfMemory();
        return false;
    }
    pixels = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(w * h * 2)));
    rowFlags = static_cast<uint8_t*>(UpperMalloc(static_cast<uint32_t>(h)));
    if (!pixels || !rowFlags) {
        PrintOutOfMemory();
        Free();
        return false;
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

void Surface16::FinishRows() {
    hasKey = std::any_of(rowFlags, rowFlags + height, [](uint8_t flag) { return flag != 0; }) ? 1 : 0;
    if (!hasKey) key = kNoKeyPixelsKey;
}

void Surface16::LoadFile(const char* path, int32_t keyColour, const ImageRect* rect) {
    Free();
    RgbaImage picture;
    if (picture.LoadBmp(path, keyColour) || picture.LoadPng(path, keyColour)) FromRgba(picture, keyColour, rect);
}

void Surface16::MakePlaceholder() {
    RgbaImage picture;
    if (!picture.Resize(14, 14)) {
        Free();
        return;
    }
    for (int32_t y = 0; y < 14; ++y) {
        for (int32_t x = 0; x < 14; ++x) {
            uint8_t* p = picture.Pixel(x, y);
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
            p[3] = 255;
        }
    }
    for (int32_t r = 4; r <= 9; ++r) {
        for (int32_t column : {r, 14 - r, 15 - r}) {
            uint8_t* p = picture.Pixel(column, r);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    FromRgba(picture, static_cast<int32_t>(0xFFFFFFFFu), nullptr);
}

void Surface16::Draw(int32_t x, int32_t y, int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1) const {
    Gp2xScreen& display = g_gp2xScreen;
    if (!pixels || !display.IsOpen()) return;
    const int64_t ox = int64_t{x} - sx0;
    const int64_t oy = int64_t{y} - sy0;

    // Source columns [c0, c1) and rows [r0, r1) that land in the viewport.
    // A source corner before the image's first column or row draws nothing
    // there (the image stays where the corner puts it).
    int64_t c0 = x < 0 ? int64_t{sx0} - x : int64_t{sx0};
    int64_t c1 = std::min<int64_t>(sx1, width);
    if (ox + c1 > display.viewportWidth) c1 = display.viewportWidth - ox;
    int64_t r0 = y < 0 ? int64_t{sy0} - y : int64_t{sy0};
    int64_t r1 = std::min<int64_t>(sy1, height);
    if (oy + r1 > display.viewportHeight) r1 = display.viewportHeight - oy;
    c0 = std::max<int64_t>(c0, 0);
    r0 = std::max<int64_t>(r0, 0);
    if (c1 - c0 <= 0 || r1 - r0 <= 0) return;

    const int64_t dx = display.viewportX + ox + c0;
    const int64_t dy = display.viewportY + oy + r0;
    const int64_t w = c1 - c0;
    const int64_t h = r1 - r0;

    if (display.alpha == 0) {
        const uint32_t phys = UpperVirtToPhys(pixels);
        if (hasKey) {
            BlitterCopyKeyed(phys, static_cast<int32_t>(c0), static_cast<int32_t>(r0), width * 2,
                             static_cast<int32_t>(dx), static_cast<int32_t>(dy), static_cast<int32_t>(w),
                             static_cast<int32_t>(h), key);
        } else {
            BlitterCopy(phys, static_cast<int32_t>(c0), static_cast<int32_t>(r0), width * 2,
                        static_cast<int32_t>(dx), static_cast<int32_t>(dy), static_cast<int32_t>(w),
                        static_cast<int32_t>(h));
        }
        return;
    }

    const PixelWriter write = display.pixelWriter;
    for (int64_t r = r0; r < r1; ++r) {
        const uint16_t* in = pixels + r * width + c0;
        uint16_t* out = display.backBuffer + (dy + (r - r0)) * kScreenStridePixels + dx;
        // Without row flags every pixel is tested.
        const bool testKey = hasKey && (!rowFlags || rowFlags[r]);
        if (testKey) {
            for (int64_t i = 0; i < w; ++i) {
                if (in[i] != key) write(out + i, in[i]);
            }
        } else {
            for (int64_t i = 0; i < w; ++i) write(out + i, in[i]);
        }
    }
}

void Surface16::DrawStretched(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    Gp2xScreen& display = g_gp2xScreen;
    if (!pixels || !display.IsOpen()) return;
    const int64_t left = std::min(x0, x1), right = std::max(x0, x1);
    const int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
    const int64_t dw = right - left;
    const int64_t dh = bottom - top;
    if (dh == 0) return;

    int64_t i0 = 0, i1 = dw, j0 = 0, j1 = dh;
    if (left < 0) i0 = -left;
    if (right > display.viewportWidth) i1 = display.viewportWidth - left;
    if (top < 0) j0 = -top;
    if (bottom > display.viewportHeight) j1 = display.viewportHeight - top;
    if (i1 - i0 <= 0 || j1 - j0 <= 0) return;

    // 16.16 steps. mx * i stays below 65536 for every i < dw, so the
    // product with the width is formed as width * (mx * i): the same value
    // as mx * (width * i), without overflow for far-off positions.
    const int64_t mx = 65536 / dw;
    const int64_t my = 65536 / dh;
    const PixelWriter write = display.pixelWriter;
    const bool plain = display.alpha == 0;
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t v = (height * (my * j)) >> 16;
        const uint16_t* row = pixels + v * width;
        uint16_t* out = display.backBuffer + (display.viewportY + top + j) * kScreenStridePixels +
                        display.viewportX + left;
        for (int64_t i = i0; i < i1; ++i) {
            const uint16_t sample = row[(width * (mx * i)) >> 16];
            if (hasKey && sample == key) continue;
            if (plain) out[i] = sample;
            else write(out + i, sample);
        }
    }
}

void Surface16::BlitToScreen() const {
    const Gp2xScreen& display = g_gp2xScreen;
    if (!pixels || !display.IsOpen()) return;
    BlitterCopy(UpperVirtToPhys(pixels), 0, 0, width * 2, 0, 0, std::min(width, display.width),
                std::min(height, display.height));
}

void Surface16::RotoZoom(float angle, Surface16& dest) const {
    const int64_t side = int64_t{std::max(width, height)} * 71 / 50;
    if (&dest == this) return;
    dest.Free();
    // An image with a size but no pixels (a grab wholly outside the
    // viewport) rotates to nothing, as an empty one does.
    if (side == 0 || !pixels) return;
    if (!SurfaceSizeAllowed(side, side)) return;
    const uint32_t area = static_cast<uint32_t>(side * side);
    // Every pixel and row flag is written below.
    dest.pixels = static_cast<uint16_t*>(UpperMalloc(area * 2));
    dest.rowFlags = static_cast<uint8_t*>(UpperMalloc(static_cast<uint32_t>(side)));
    if (!dest.pixels || !dest.rowFlags) {
        dest.Free();
        return;
    }
    dest.width = static_cast<int32_t>(side);
    dest.height = static_cast<int32_t>(side);
    dest.key = key;

    const int64_t s = RotoZoomSine(angle);
    const int64_t c = RotoZoomCosine(angle);
    const int64_t half = side >> 1;
    const int64_t cu = width / 2, cv = height / 2;
    // Each product is shifted on its own, so the column terms and the row
    // terms can be computed once and added per pixel. Both column terms are
    // monotonic in X, so on every row the pixels that fall inside the image
    // form one run.
    std::vector<int64_t> columnU(static_cast<size_t>(side)), columnV(static_cast<size_t>(side));
    std::vector<int64_t> columnOffset(static_cast<size_t>(side));
    for (int64_t X = 0; X < side; ++X) {
        const int64_t dx = X - half;
        columnU[X] = ((c * dx) >> 16) + cu;
        columnV[X] = ((s * dx) >> 16) + cv;
        columnOffset[X] = columnV[X] * width + columnU[X];
    }
    uint16_t* out = dest.pixels;
    for (int64_t Y = 0; Y < side; ++Y) {
        const int64_t dy = Y - half;
        const int64_t sdy = (s * dy) >> 16;
        const int64_t cdy = (c * dy) >> 16;
        // Source pixel (u, v) = (columnU[X] - sdy, columnV[X] + cdy).
        const auto [uFirst, uEnd] = RunWithin(columnU, c >= 0, sdy, width + sdy);
        const auto [vFirst, vEnd] = RunWithin(columnV, s >= 0, -cdy, height - cdy);
        const int64_t first = std::max(uFirst, vFirst);
        const int64_t end = std::max(first, std::min(uEnd, vEnd));
        std::fill(out, out + first, key);
        std::fill(out + end, out + side, key);
        uint8_t flag = first > 0 || end < side;
        const int64_t rowOffset = cdy * width - sdy;
        for (int64_t X = first; X < end; ++X) out[X] = pixels[rowOffset + columnOffset[X]];
        if (!flag) flag = std::find(out, out + side, key) != out + side;
        out += side;
        dest.rowFlags[Y] = flag;
        if (flag) dest.hasKey = 1;
    }
}

int Surface16::Collides(int32_t x, int32_t y, const Surface16& other, int32_t ox, int32_t oy) const {
    return CollidesPart(x, y, 0, 0, width, height, other, ox, oy, 0, 0, other.width, other.height);
}

namespace {

// The collision's pixel test with 64-bit positions. Points off an image's
// pixels count as transparent for that image.
int OverlapTest(const Surface16& a, int64_t ax, int64_t ay, const Surface16& b, int64_t bx, int64_t by,
                int64_t left, int64_t right, int64_t top, int64_t bottom) {
    // An image with a size but no pixels (a grab wholly outside the
    // viewport) is transparent everywhere.
    const bool aHollow = !a.pixels && a.width > 0 && a.height > 0;
    const bool bHollow = !b.pixels && b.width > 0 && b.height > 0;
    if (aHollow || bHollow) return 0;

    if (!a.hasKey && !b.hasKey) return 1;

    // Only points on the pixels that are tested can hit: narrow the box to
    // them (this bounds the work for boxes far larger than the images).
    auto narrow = [&](const Surface16& image, int64_t px, int64_t py) {
        left = std::max(left, px);
        right = std::min(right, px + image.width);
        top = std::max(top, py);
        bottom = std::min(bottom, py + image.height);
    };
    narrow(b, bx, by);
    if (a.hasKey) narrow(a, ax, ay);
    if (right <= left || bottom <= top) return 0;

    // Every second column and row first, so that a hit is found early.
    for (int pass = 0; pass < 4; ++pass) {
        const int64_t firstColumn = left + (pass >> 1);
        const int64_t firstRow = top + (pass & 1);
        for (int64_t p = firstColumn; p < right; p += 2) {
            for (int64_t q = firstRow; q < bottom; q += 2) {
                if (a.hasKey && !OpaqueAt(a, p - ax, q - ay)) continue;
                if (OpaqueAt(b, p - bx, q - by)) return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int Surface16::CollidesPart(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                            const Surface16& other, int32_t ox, int32_t oy, int32_t osx, int32_t osy, int32_t ow,
                            int32_t oh) const {
    const int64_t left = std::max<int64_t>(x, ox);
    const int64_t right = std::min<int64_t>(int64_t{x} + w, int64_t{ox} + ow);
    const int64_t top = std::max<int64_t>(y, oy);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, int64_t{oy} + oh);
    if (right < left || bottom < top) return 0;
    return OverlapTest(*this, int64_t{x} - sx, int64_t{y} - sy, other, int64_t{ox} - osx, int64_t{oy} - osy, left,
                       right, top, bottom);
}

int Surface16::PixelsOverlap(int32_t x, int32_t y, const Surface16& other, int32_t ox, int32_t oy, int32_t left,
                             int32_t right, int32_t top, int32_t bottom) const {
    return OverlapTest(*this, x, y, other, ox, oy, left, right, top, bottom);
}

void Surface16::GrabRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t keyColour) {
    Free();
    const Gp2xScreen& display = g_gp2xScreen;
    const int64_t w = std::abs(int64_t{x0} - x1);
    const int64_t h = std::abs(int64_t{y0} - y1);
    if (w > kMaxImageSide || h > kMaxImageSide || !(w * h * 4 <= kMaxImageBytes)) {
        PrintOutOfMemory();
        return;
    }
    const int64_t vw = display.viewportWidth;
    const int64_t vh = display.viewportHeight;
    if (x0 + w < 0 || x0 >= vw || y0 + h < 0 || y0 >= vh || !display.backBuffer) {
        // Wholly outside: a size, but no pixels; it draws nothing.
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
        return;
    }

    pixels = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(w * h * 2)));
    key = ColourTo565(keyColour);
    const bool partial = x0 < 0 || y0 < 0 || x0 + w > vw || y0 + h > vh;
    if (partial && pixels) {
        std::fill(pixels, pixels + w * h, key);
        hasKey = 1;
    }
    rowFlags = static_cast<uint8_t*>(UpperMalloc(static_cast<uint32_t>(h)));
    if (!pixels || !rowFlags) {
        PrintOutOfMemory();
        Free();
        return;
    }
    std::memset(rowFlags, hasKey, static_cast<size_t>(h));
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);

    const int64_t i0 = std::max<int64_t>(0, -int64_t{x0}), i1 = std::min<int64_t>(w, vw - x0);
    const int64_t j0 = std::max<int64_t>(0, -int64_t{y0}), j1 = std::min<int64_t>(h, vh - y0);
    for (int64_t j = j0; j < j1; ++j) {
        const uint16_t* in =
            display.backBuffer + (display.viewportY + y0 + j) * kScreenStridePixels + display.viewportX + x0;
        uint16_t* out = pixels + j * w;
        for (int64_t i = i0; i < i1; ++i) {
            const uint16_t p = in[i];
            out[i] = p;
            if (p == key) {
                rowFlags[j] = 1;
                hasKey = 1;
            }
        }
    }
    if (!hasKey) key = kNoKeyPixelsKey;
}

void Surface16::GrabScreen() {
    Free();
    const Gp2xScreen& display = g_gp2xScreen;
    const int64_t w = display.width, h = display.height;
    pixels = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(w * h * 2)));
    rowFlags = static_cast<uint8_t*>(UpperMalloc(static_cast<uint32_t>(h)));
    if (!pixels || !rowFlags) {
        PrintOutOfMemory();
        Free();
        return;
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    std::memset(rowFlags, 0, static_cast<size_t>(h));
    const int64_t pairs = w * h / 2;
    if (display.backBuffer && pairs > 0) {
        for (int64_t j = 0; j < h; ++j) {
            std::memcpy(pixels + j * w, display.backBuffer + j * kScreenStridePixels, static_cast<size_t>(w) * 2);
        }
        // An odd pixel count leaves the last pixel uncopied, as the pairwise
        // copy always has.
        if ((w * h) & 1) pixels[w * h - 1] = 0;
    } else {
        std::memset(pixels, 0, static_cast<size_t>(w * h) * 2);
    }
}

void Surface16::CopyFrom(const Surface16& other) {
    if (&other == this) return;
    Free();
    if (!other.pixels) {
        // An empty image, or one with a size but no pixels, copies as empty.
        key = other.key;
        return;
    }
    const int64_t w = other.width, h = other.height;
    pixels = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(w * h * 2)));
    if (!pixels) {
        PrintOutOfMemory();
        Free();
        return;
    }
    if (other.rowFlags) {
        rowFlags = static_cast<uint8_t*>(UpperMalloc(static_cast<uint32_t>(h)));
        if (!rowFlags) {
            PrintOutOfMemory();
            Free();
            return;
        }
        std::memcpy(rowFlags, other.rowFlags, static_cast<size_t>(h));
    }
    std::memcpy(pixels, other.pixels, static_cast<size_t>(w * h) * 2);
    width = other.width;
    height = other.height;
    key = other.key;
    hasKey = other.hasKey;
}

void Surface16::Rotate90() {
    if (!pixels) return;
    const int64_t w = width, h = height;
    uint16_t* turned = static_cast<uint16_t*>(UpperMallocZeroed(static_cast<uint32_t>(w * h * 2)));
    // The row flags are rebuilt for the new rows (one per old column).
    uint8_t* flags = static_cast<uint8_t*>(UpperMallocZeroed(static_cast<uint32_t>(w)));
    if (!turned || !flags) {
        if (turned) UpperFree(turned);
        if (flags) UpperFree(flags);
        PrintOutOfMemory();
        Free();
        return;
    }
    for (int64_t j = 0; j < h; ++j) {
        for (int64_t i = 0; i < w; ++i) {
            const uint16_t p = pixels[j * w + i];
            turned[i * h + j] = p;
            if (hasKey && p == key) flags[i] = 1;
        }
    }
    UpperFree(pixels);
    if (rowFlags) UpperFree(rowFlags);
    pixels = turned;
    rowFlags = flags;
    width = static_cast<int32_t>(h);
    height = static_cast<int32_t>(w);
}

int Surface16::SaveBmp(const char* path) const {
    if (!path) return 0;
    // An image without pixels has nothing to write.
    if (!pixels) return 0;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t dataBytes = stride * static_cast<size_t>(height);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[dataBytes]());
    if (!data) return 0;
    for (int64_t j = 0; j < height; ++j) {  // file row j counts from the bottom
        const uint16_t* in = pixels + (height - 1 - j) * int64_t{width};
        uint8_t* out = data.get() + static_cast<size_t>(j) * stride;
        for (int64_t i = 0; i < width; ++i, out += 3) {
            out[0] = Blue565(in[i]);
            out[1] = Green565(in[i]);
            out[2] = Red565(in[i]);
        }
    }
    uint8_t header[54] = {};
    auto put = [&header](int at, uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k) header[at + k] = static_cast<uint8_t>(value >> (8 * k));
    };
    header[0] = 'B';
    header[1] = 'M';
    put(2, static_cast<uint32_t>(54 + dataBytes), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(38, 10000, 4);
    put(42, 10000, 4);

    FILE* stream = OpenImageFileForWriting(path);
    if (!stream) {
        std::printf("can't open out file %s\n", path);
        return 0;
    }
    const bool written = std::fwrite(header, 1, sizeof header, stream) == sizeof header &&
                         std::fwrite(data.get(), 1, dataBytes, stream) == dataBytes &&
                         std::fflush(stream) == 0;
    // A partly written picture is dropped; an earlier file stays as it was.
    return FinishImageFile(stream, written) ? 1 : 0;
}
