// A plain reference of the rasterizer's pixel rules for the shader tests: a
// small colour and depth buffer and a 4 x 4 texture bound in the global
// render context, and the expected colour of a pixel written out from the
// rules field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gl/PixelRules.h"
#include "gl/RenderContext.h"

namespace pixelref {

struct VariantInfo {
    swr::VertexFormat format;
    bool depth;
    std::string name;
};

inline bool HasT(swr::VertexFormat f) {
    return f == swr::VertexFormat::TCL || f == swr::VertexFormat::TC || f == swr::VertexFormat::TL ||
           f == swr::VertexFormat::T;
}
inline bool HasC(swr::VertexFormat f) {
    return f == swr::VertexFormat::TCL || f == swr::VertexFormat::TC || f == swr::VertexFormat::CL ||
           f == swr::VertexFormat::C;
}
inline bool HasL(swr::VertexFormat f) {
    return f == swr::VertexFormat::TCL || f == swr::VertexFormat::TL || f == swr::VertexFormat::CL ||
           f == swr::VertexFormat::L;
}

// Named inputs of one pixel, spread into the format's varying order.
struct Inputs {
    int32_t u = 0, v = 0, r = 0, g = 0, b = 0, light = 0;
};

inline std::vector<int32_t> Spread(swr::VertexFormat f, const Inputs& in) {
    std::vector<int32_t> out;
    if (HasT(f)) out.insert(out.end(), {in.u, in.v});
    if (HasC(f)) out.insert(out.end(), {in.r, in.g, in.b});
    if (HasL(f)) out.push_back(in.light);
    return out;
}

inline Inputs Gather(swr::VertexFormat f, const int32_t* v) {
    Inputs in;
    int i = 0;
    if (HasT(f)) {
        in.u = v[i++];
        in.v = v[i++];
    }
    if (HasC(f)) {
        in.r = v[i++];
        in.g = v[i++];
        in.b = v[i++];
    }
    if (HasL(f)) in.light = v[i++];
    return in;
}

// The texel of a width x height texture for u, v: the fractions scale the
// last column and last row index; row 0 of v is the last row in memory.
inline uint16_t RefTexel(const uint16_t* tex, uint32_t w, uint32_t h, int32_t u, int32_t v) {
    const uint32_t fu = static_cast<uint32_t>(u) % 65536;
    const uint32_t fv = static_cast<uint32_t>(v) % 65536;
    const uint32_t column = (w - 1) * fu / 65536;
    const uint32_t row = (h - 1) - (h - 1) * fv / 65536;
    return tex[row * w + column];
}

// The colour written for the inputs, or false when the key test skips it.
inline bool RefColour(swr::VertexFormat f, const Inputs& in, const RenderContext& rc, uint16_t* colour) {
    uint32_t lc = 0;
    if (HasL(f)) {
        const int32_t whole = in.light >> 16;
        lc = whole < 0 ? 0 : whole > 255 ? 255 : static_cast<uint32_t>(whole);
    }
    // Channels as 8-bit values before the final scale.
    uint32_t red = 255, green = 255, blue = 255;
    if (HasT(f)) {
        const uint16_t t = RefTexel(rc.texture, rc.textureWidth, rc.textureHeight, in.u, in.v);
        if (rc.keyEnabled != 0 && t == rc.keyColor) return false;
        if (f == swr::VertexFormat::T || f == swr::VertexFormat::TL) {
            *colour = t;
            return true;
        }
        red = (t >> 11) * 8;
        green = ((t >> 5) & 63) * 4;
        blue = (t & 31) * 8;
    }
    uint32_t R, G, B;
    if (HasC(f)) {
        const uint32_t cr = static_cast<uint32_t>(in.r) * red, cg = static_cast<uint32_t>(in.g) * green,
                       cb = static_cast<uint32_t>(in.b) * blue;
        if (HasL(f)) {
            R = (lc * (cr >> 16)) >> 11;
            G = (lc * (cg >> 16)) >> 10;
            B = (lc * (cb >> 16)) >> 11;
        } else {
            R = cr >> 19;
            G = cg >> 18;
            B = cb >> 19;
        }
    } else if (HasL(f)) {
        R = (255 * lc) >> 11;
        G = (255 * lc) >> 10;
        B = (255 * lc) >> 11;
    } else {
        R = 31;
        G = 63;
        B = 31;
    }
    *colour = static_cast<uint16_t>(B + (G << 5) + (R << 11));
    return true;
}

// Binds buffers of width x rows and a 4 x 4 texture into g_renderContext
// for the life of the object.
class BoundTarget {
   public:
    BoundTarget(int32_t width, int32_t rows)
        : width_(width), colour(width * rows, 0x1234), depth(width * rows, 0x8000) {
        RenderContext& rc = g_renderContext;
        InitRenderContext();
        rc.colorBuffer = colour.data();
        rc.depthBuffer = depth.data();
        rc.pitch = width;
        // Every texel differs; one of them is the key colour.
        for (int i = 0; i < 16; ++i) texture[i] = static_cast<uint16_t>(0x0841 * (i + 1) + 0x1000 * (i & 3));
        texture[5] = 0xF810;
        rc.texture = texture;
        rc.textureWidth = 4;
        rc.textureHeight = 4;
        rc.keyColor = 0xF810;
        rc.keyEnabled = 1;
    }
    ~BoundTarget() { InitRenderContext(); }
    BoundTarget(const BoundTarget&) = delete;
    BoundTarget& operator=(const BoundTarget&) = delete;

    uint16_t& Colour(int32_t x, int32_t y) { return colour[y * width_ + x]; }
    uint16_t& Depth(int32_t x, int32_t y) { return depth[y * width_ + x]; }

    int32_t width_;
    std::vector<uint16_t> colour;
    std::vector<uint16_t> depth;
    uint16_t texture[16] = {};
};

}  // namespace pixelref
