// The per-pixel rules that every shader of the rasterizer shares: the depth
// rule of the Z variants, the texel lookup and key test of the textured
// formats, and the colour of each vertex format. Expanded inline in each
// shader with format and depth mode fixed, so no pixel loop tests them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gl/RenderContext.h"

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
          key(rc.keyColor),
          keyEnabled(rc.keyEnabled != 0) {}

    uint16_t* color;
    uint16_t* depth;
    const uint16_t* texture;
    uint32_t textureWidth;
    uint32_t lastColumn;  // width - 1
    uint32_t lastRow;     // height - 1
    uint16_t key;
    bool keyEnabled;
};

// Stored depth below z >> 16 rejects the pixel; otherwise the depth is
// written at once (equal depths pass).
inline bool PassDepth(uint16_t* depth, uint32_t z) {
    const uint16_t d = static_cast<uint16_t>(z >> 16);
    if (*depth < d) return false;
    *depth = d;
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

// Writes pixel `index` of the colour (and, for Z, depth) buffer from the
// format's varyings `v` at that pixel and depth value z.
template <VertexFormat F, bool kDepth>
inline void ShadePixel(const ShadeTarget& target, int32_t index, uint32_t z, const int32_t* v) {
    if constexpr (kDepth) {
        if (!PassDepth(target.depth + index, z)) return;
    }
    uint16_t* out = target.color + index;
    if constexpr (F == VertexFormat::Plain) {
        *out = 0xFFFF;
        return;
    } else if constexpr (F == VertexFormat::L) {
        const uint32_t lc = LightLevel(v[0]);
        *out = PackRgb((255 * lc) >> 11, (255 * lc) >> 10, (255 * lc) >> 11);
        return;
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
        return;
    } else {
        const uint16_t t = FetchTexel(target, v[0], v[1]);
        if (t == target.key && target.keyEnabled) return;
        if constexpr (F == VertexFormat::T || F == VertexFormat::TL) {
            *out = t;
        } else {
            const uint32_t r5 = static_cast<uint32_t>(t) >> 11;
            const uint32_t g6 = (static_cast<uint32_t>(t) >> 5) & 0x3F;
            const uint32_t b5 = static_cast<uint32_t>(t) & 0x1F;
            const uint32_t r = static_cast<uint32_t>(v[2]) * (r5 << 3);
            const uint32_t g = static_cast<uint32_t>(v[3]) * (g6 << 2);
            const uint32_t b = static_cast<uint32_t>(v[4]) * (b5 << 3);
            if constexpr (F == VertexFormat::TC) {
                *out = PackRgb(r >> 19, g >> 18, b >> 19);
            } else {
                const uint32_t lc = LightLevel(v[5]);
                *out = PackRgb((lc * (r >> 16)) >> 11, (lc * (g >> 16)) >> 10, (lc * (b >> 16)) >> 11);
            }
        }
    }
}

}  // namespace swr
