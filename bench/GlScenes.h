// The scenes of the GL pipeline benchmarks, drawn through the front end's
// array draw into a 320 x 240 target of their own: full-screen quads (flat,
// Gouraud with depth, 64 x 64 textured with depth), 10,000 textured
// depth-tested triangles of 20 pixels, and a 32 x 32-cell textured Gouraud
// mesh in four layers front to back or back to front. Each scene can take
// the inline path or the span path.
#pragma once

#include <cstdint>

enum class GlScene { FlatQuad, GouraudDepthQuad, TexturedDepthQuad, SmallTriangles, MeshFrontToBack, MeshBackToFront };

struct GlSceneInfo {
    GlScene scene;
    const char* name;
    int64_t pixels;     // pixels covered by one draw (each layer counted)
    int64_t triangles;  // triangles submitted by one draw
};

extern const GlSceneInfo kGlScenes[6];

// Binds the target and the texture, the 2D projection with depth in
// [-1, 1], and the path (span = true takes the span path).
void PrepareGlScene(GlScene scene, bool span);
// Clears colour and depth and draws the scene once.
void DrawGlScene(GlScene scene);
// A pixel of the target, to keep the drawing observable.
uint16_t GlScenePixel(int32_t x, int32_t y);
