// The vertex records of a mesh: MeshVertex at full precision (build entries
// and expanded triangles) and PackedVertex, the quantised form a frame keeps.
#pragma once

#include <cstdint>

struct MeshVertex {
    float x, y, z;
    float normalX, normalY, normalZ;
    float u, v;  // v is stored negated in triangle lists
    float normal2X, normal2Y, normal2Z;
    float normal3X, normal3Y, normal3Z;
    uint32_t word;        // colour/command word (scene3d/ColourWord.h)
    uint8_t colourIndex;  // the word's position in the mesh's table (triangle lists)
    float red, green, blue;
};

// Positions de-quantise per axis as (byte - origin) x scale.
struct PackedVertex {
    uint8_t x, y, z;
    uint8_t normal;               // index into the normal table
    uint8_t normal2, normal3;     // further indices; 0 wherever this system makes vertices
    uint8_t colourIndex;          // index into the mesh's colour/command table
};
