// The vertex of the geometry pipeline and the rasterizer.
#pragma once

#include <cstdint>

// x, y, z, w in clip space (16.16), then up to eight 16.16 varyings. After
// projection x and y hold 28.4 screen positions (y down), z the depth value
// (0 near to 2 * 0x1FFFFFFF far, read as unsigned) and w the clip-space w;
// the varyings are never divided by w.
struct PipelineVertex {
    int32_t x;
    int32_t y;
    int32_t z;
    int32_t w;
    int32_t varyings[8];
};
