// Recorded vertex lists of the GL front end: 16.16 vertices and triangle
// indices, built from float vertex arrays and replayed through the geometry
// pipeline.
#pragma once

#include <cstddef>  // GrowList needs size_t
#include <cstdint>

#include "core/GrowList.h"

// x, y, z, normal, colour (0 .. 1.0) and texture coordinates, all 16.16.
struct ListVertex {
    int32_t x, y, z;
    int32_t normalX, normalY, normalZ;
    int32_t red, green, blue;
    int32_t u, v;
};

// Destroying a list frees its vertex and index storage.
struct DrawList {
    GrowList<ListVertex> vertices;  // step 128, minimum 512
    GrowList<int32_t> indices;      // three per triangle
    int32_t hasTexture = 0;
    int32_t hasColor = 0;
    int32_t hasNormal = 0;

    // Installs the variant that fits the list and the current state of the
    // RenderContext (texture bound, colour, light, depth test), recomputes
    // the combined matrix and feeds the list's triangles to the pipeline one
    // by one. A list without indices changes nothing.
    static void Draw(DrawList& list);
};

// Replaces the contents of target (vertices, indices, flags) by a copy of
// source's.
void CopyDrawList(DrawList& target, const DrawList& source);
