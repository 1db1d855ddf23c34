// The 2D polygon of the screen object: the vertices gathered between the
// start and the end of a polygon, and the sprite bound as its texture.
#pragma once

#include <cstddef>  // GrowList needs size_t
#include <cstdint>

#include "core/GrowList.h"

// Eight floats, in the order the GL front end's array draw reads them: x, y
// (screen pixels), u, v (0..1 across the sprite's stored picture), red,
// green, blue (0..1), alpha.
struct PolygonVertex {
    float x, y;
    float u, v;
    float red, green, blue;
    float alpha;
};
static_assert(sizeof(PolygonVertex) == 8 * sizeof(float));

// Lives for the whole process (step 128, minimum 512); a start empties it,
// the end draws it and leaves it filled.
extern GrowList<PolygonVertex> PolygonVertexList;

// The sprite bound by the last polygon start or sprite-texture binding (or
// animation-frame quad); negative: no texture. 0 at start-up.
extern int32_t g_polygonSprite;

// The list's static set-up (empty) and its release at exit.
void InitPolygonVertexList();
void DestroyPolygonVertexList();
