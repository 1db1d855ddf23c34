// The per-pixel rules that every shader of the rasterizer shares: the depth
// rule of the Z variants, the texel lookup and key test of the textured
// formats, and the colour of each vertex format. Expanded inline in each
// shader with format and depth mode fixed, so no pixel loop tests them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gl/RenderContext.h"
#include "gl/Unrolled.h"
#include "gl/WrappingMath.h"

namespace swr {

// The vertex formats, named by what the vertices carry besides their
// position: T texture coordinates, C a colour, L a light level.
enum class VertexFormat : int32_t { TCL, TC, TL, T, CL, C, L, Plain };

constexpr bool FormatHasTexture(VertexFormat f) {
    return f == VertexFormat::TCL || f == VertexFormat::TC || f == VertexFormat::TL || f == VertexFormat::T;
}
constexpr bool FormatHasColor(VertexFormat f) {
    return f == VertexFormat::TCL || f == VertexFormat::TC || f == VertexFormat::CL || f == VertexFormat::C;
}
constexpr bool FormatHasLight(VertexFormat f) {
    return f == VertexFormat::TCL || f == VertexFormat::TL || f == VertexFormat::CL || f == VertexFormat::L;
}
// Varyings in order u, v (T), r, g, b (C), light (L).
constexpr int FormatVaryingCount(VertexFormat f) {
    return (FormatHasTexture(f) ? 2 : 0) + (FormatHasColor(f) ? 3 : 0) + (FormatHasLight(f) ? 1 : 0);
}

// What the pixel rules read of the RenderContext, copied once per primitive
// or span: the texture and key must not change while a shader runs, and a
// local copy lets the pixel loops keep them in registers (a colour store
// could otherwise alias the key).
struct ShadeTarget {
    explicit ShadeTarget(const RenderContext& rc)
        : color(rc.colorBuffer),
          depth(rc.depthBuffer),
          texture(rc.texture),
          textureWidth(static_cast<uint32_t>(rc.textureWidth)),
          lastColumn(static_cast<uint32_t>(rc.textureWidth) - 1),
          lastRow(static_cast<uint32_t>(rc.textureHeight) - 1),
          key(rc.keyEnabled != 0 ? uint32_t{rc.keyColor} : kNoKey) {}

    // A key that no texel equals: keying is off.
    static constexpr uint32_t kNoKey = 0x10000;

    uint16_t* color;
    uint16_t* depth;
    const uint16_t* texture;
    uint32_t textureWidth;
    uint32_t lastColumn;  // width - 1
    uint32_t lastRow;     // height - 1
    uint32_t key;  // the key colour, or kNoKey
};

// The depth step: a pixel whose stored depth is below z >> 16 lies behind
// it and fails.
inline bool BehindStoredDepth(const uint16_t* depth, uint32_t z) {
    return *depth < static_cast<uint16_t>(z >> 16);
}

// Stored depth below z >> 16 rejects the pixel; otherwise the depth is
// written at once (equal depths pass).
inline bool PassDepth(uint16_t* depth, uint32_t z) {
    if (BehindStoredDepth(depth, z)) return false;
    *depth = static_cast<uint16_t>(z >> 16);
    return true;
}

// The texel for u, v: only their fractions count; v = 0 is the last row in
// memory.
inline uint16_t FetchTexel(const ShadeTarget& t, int32_t u, int32_t v) {
    const uint32_t column = (t.lastColumn * (static_cast<uint32_t>(u) & 0xFFFF)) >> 16;
    const uint32_t row = t.lastRow - ((t.lastRow * (static_cast<uint32_t>(v) & 0xFFFF)) >> 16);
    return t.texture[row * t.textureWidth + column];
}

// Light intensity: the integer part clamped to 0..255.
inline uint32_t LightLevel(int32_t light) {
    return static_cast<uint32_t>(std::clamp(light >> 16, 0, 255));
}

inline uint16_t PackRgb(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(b + (g << 5) + (r << 11));
}

// The texture-and-colour formats multiply the red, green and blue varyings
// by the texel's fields shifted left by 3, 2 and 3 bits. A run of pixels
// may carry those varyings (and their steps) shifted left instead: the
// products are the same modulo 2^32, and the pixels skip the shifts.
constexpr int kColourShift[3] = {3, 2, 3};

// The shade step of format F: writes the colour at `out` from the format's
// varyings `v` at that pixel, or nothing for a keyed texel. kPrescaled: the
// colour varyings of a textured format come shifted (kColourShift).
template <VertexFormat F, bool kPrescaled = false>
inline void ShadeFormat(const ShadeTarget& target, uint16_t* out, const int32_t* v) {
    if constexpr (F == VertexFormat::Plain) {
        *out = 0xFFFF;
    } else if constexpr (F == VertexFormat::L) {
        const uint32_t lc = LightLevel(v[0]);
        *out = PackRgb((255 * lc) >> 11, (255 * lc) >> 10, (255 * lc) >> 11);
    } else if constexpr (F == VertexFormat::C || F == VertexFormat::CL) {
        const uint32_t r = static_cast<uint32_t>(v[0]) * 255;
        const uint32_t g = static_cast<uint32_t>(v[1]) * 255;
        const uint32_t b = static_cast<uint32_t>(v[2]) * 255;
        if constexpr (F == VertexFormat::C) {
            *out = PackRgb(r >> 19, g >> 18, b >> 19);
        } else {
            const uint32_t lc = LightLevel(v[3]);
            *out = PackRgb((lc * (r >> 16)) >> 11, (lc * (g >> 16)) >> 10, (lc * (b >> 16)) >> 11);
        }
    } else {
        const uint16_t t = FetchTexel(target, v[0], v[1]);
        if (t == target.key) return;
        if constexpr (F == VertexFormat::T || F == VertexFormat::TL) {
            *out = t;
        } else {
            const uint32_t r5 = static_cast<uint32_t>(t) >> 11;
            const uint32_t g6 = (static_cast<uint32_t>(t) >> 5) & 0x3F;
            const uint32_t b5 = static_cast<uint32_t>(t) & 0x1F;
            constexpr int kRed = kPrescaled ? 0 : kColourShift[0];
            constexpr int kGreen = kPrescaled ? 0 : kColourShift[1];
            constexpr int kBlue = kPrescaled ? 0 : kColourShift[2];
            const uint32_t r = static_cast<uint32_t>(v[2]) * (r5 << kRed);
            const uint32_t g = static_cast<uint32_t>(v[3]) * (g6 << kGreen);
            const uint32_t b = static_cast<uint32_t>(v[4]) * (b5 << kBlue);
            if constexpr (F == VertexFormat::TC) {
                *out = PackRgb(r >> 19, g >> 18, b >> 19);
            } else {
                const uint32_t lc = LightLevel(v[5]);
                *out = PackRgb((lc * (r >> 16)) >> 11, (lc * (g >> 16)) >> 10, (lc * (b >> 16)) >> 11);
            }
        }
    }
}

// Writes pixel `index` of the colour (and, for Z, depth) buffer from the
// format's varyings `v` at that pixel and depth value z: the depth step,
// then on pass the shade step.
template <VertexFormat F, bool kDepth, bool kPrescaled = false>
inline void ShadePixel(const ShadeTarget& target, uint16_t* color, uint16_t* depth, uint32_t z, const int32_t* v) {
    if constexpr (kDepth) {
        if (!PassDepth(depth, z)) return;
    }
    ShadeFormat<F, kPrescaled>(target, color, v);
}

template <VertexFormat F, bool kDepth>
inline void ShadePixel(const ShadeTarget& target, int32_t index, uint32_t z, const int32_t* v) {
    ShadePixel<F, kDepth>(target, target.color + index, target.depth + index, z, v);
}

// The first of the count stored depths before `end` that depth value z,
// growing by dz a pixel, does not lie behind, with z moved on to it; null
// when z lies behind them all. Two pixels a step.
[[gnu::always_inline]] inline const uint16_t* FirstInFront(const uint16_t* end, int32_t count, uint32_t& z,
                                                           uint32_t dz) {
    const uint16_t* stored = end - count;
    if ((count & 1) != 0) {
        if (!BehindStoredDepth(stored, z)) return stored;
        z += dz;
        ++stored;
    }
    for (; stored != end; stored += 2, z += 2 * dz) {
        if (!BehindStoredDepth(stored, z)) return stored;
        if (!BehindStoredDepth(stored + 1, z + dz)) {
            z += dz;
            return stored + 1;
        }
    }
    return nullptr;
}

// count (at least 1) pixels of one row from `index` on, the triangles' rows
// and the span fillers' runs: z starts at z and grows by dz a pixel (32-bit,
// wrapping), startAt(k, v) writes the varyings at pixel k of the run into v,
// and they grow by `step` a pixel; every pixel goes through ShadePixel. In
// the Z variants the pixels before the first one in front of the stored
// depth cost only their depth test: the varyings start at that pixel.
template <VertexFormat F, bool kDepth, typename StartAt>
[[gnu::always_inline]] inline void ShadeRun(const ShadeTarget& target, int32_t index, int32_t count, uint32_t z,
                                            uint32_t dz, const StartAt& startAt, const int32_t* step) {
    constexpr int n = FormatVaryingCount(F);
    // The buffers as seen from the run's end: pixel k of the run is at
    // k - count, and the loops count up to 0.
    uint16_t* const color = target.color + (int64_t{index} + count);
    uint16_t* const depth = target.depth + (int64_t{index} + count);
    int32_t at = -count;
    if constexpr (kDepth) {
        const uint16_t* front = FirstInFront(depth, count, z, dz);
        if (front == nullptr) return;
        at = static_cast<int32_t>(front - depth);
    }
    int32_t v[n + 1];
    startAt(count + at, v);
    constexpr bool kPrescale = FormatHasTexture(F) && FormatHasColor(F);
    int32_t d[n + 1];
    Unrolled<n>([&](int i) { d[i] = step[i]; });
    if constexpr (kPrescale) {
        for (int i = 0; i < 3; ++i) {
            v[2 + i] = WrapMul(v[2 + i], 1 << kColourShift[i]);
            d[2 + i] = WrapMul(d[2 + i], 1 << kColourShift[i]);
        }
    }
    for (; at != 0; ++at) {
        ShadePixel<F, kDepth, kPrescale>(target, color + at, depth + at, z, v);
        z += dz;
        Unrolled<n>([&](int i) { v[i] = WrapAdd(v[i], d[i]); });
    }
}

}  // namespace swr
