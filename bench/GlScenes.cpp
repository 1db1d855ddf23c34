/*
 * Sets up and draws the GL benchmark scenes into a static 320 x 240 colour and depth target with a
 * generated 64 x 64 texture. PrepareGlScene must run before DrawGlScene: it resets the render
 * context onto the target, sets the orthographic projection and depth test (off only for the flat
 * quad), chooses the rasterizer path, and records the triangle scenes into display lists.
 * DrawGlScene clears both buffers, then either submits a quad through DrawArrays or replays lists
 * 0 to 4. The vertex arrays are function-local statics, built once and shared by every later
 * prepare and draw.
 */
#include "GlScenes.h"

#include <algorithm>
#include <vector>

#include "gl/RenderContext.h"

namespace {

constexpr int32_t kWidth = 320, kRows = 240;
constexpr int kMeshCells = 32;
constexpr int kSmallTriangles = 10000;

struct Target {
    // 76,800 entries each, one per target pixel.
    std::vector<uint16_t> colour = std::vector<uint16_t>(kWidth * kRows);
    std::vector<uint16_t> depth = std::vector<uint16_t>(kWidth * kRows);
    std::vector<uint16_t> texture = std::vector<uint16_t>(64 * 64);
    Target() {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture[y * 64 + x] = static_cast<uint16_t>((x * 0x41 + y * 0x801) ^ 0x5555);
    }
};

Target& TheTarget() {
    static Target target;
    return target;
}

// Vertex arrays of x, y, z, u, v, r, g, b, a (has-z, texture, colour).
using Array = std::vector<float>;

// Appends one vertex of nine floats with alpha 1.
void Put(Array& a, float x, float y, float z, float u, float v, float r, float g, float b) {
    a.insert(a.end(), {x, y, z, u, v, r, g, b, 1.0f});
}

// The four corners of the whole target, drawn with mode 6. When shaded, one channel differs at
// each corner, so colour varies across the quad.
Array Quad(float z, bool shaded) {
    Array a;
    Put(a, 0, 0, z, 0, 1, 1, shaded ? 0.2f : 0.6f, 0.3f);
    Put(a, 0, kRows, z, 0, 0, shaded ? 0.1f : 1, 0.6f, 0.3f);
    Put(a, kWidth, kRows, z, 5, 0, 1, 0.6f, shaded ? 0.9f : 0.3f);
    Put(a, kWidth, 0, z, 5, 1, shaded ? 0.4f : 1, 0.6f, 0.3f);
    return a;
}

// Right triangles 8 pixels wide and 4 high on whole pixels, which hold 20
// sample points each, in rows across the screen.
Array SmallTriangles() {
    Array a;
    for (int i = 0; i < kSmallTriangles; ++i) {
        // The modulus 312 keeps x + 8 within 320 (311 + 8 = 319). With 44 triangles to a row, i =
        // 45 lands at x = 3, y = 5.
        const float x = static_cast<float>((i * 7) % 312);
        // y wraps at 236, so y + 4 stays below 240. The roughly 227 rows therefore fall on earlier
        // ones, and the depth test has overlaps to resolve.
        const float y = static_cast<float>((i / 44 * 5) % 236);
        // z steps through 97 values from -0.5 to about 0.49.
        const float z = static_cast<float>(i % 97) / 97.0f - 0.5f;
        Put(a, x, y, z, 0, 0, 1, 1, 1);
        Put(a, x, y + 4, z, 0, 0.1f, 1, 1, 1);
        Put(a, x + 8, y, z, 0.2f, 0, 1, 1, 1);
    }
    return a;
}

// One layer of the mesh: kMeshCells x kMeshCells cells over the screen.
Array MeshLayer(float z) {
    Array a;
    // Cells are 10 pixels wide and 7.5 high.
    const float cw = static_cast<float>(kWidth) / kMeshCells, ch = static_cast<float>(kRows) / kMeshCells;
    for (int j = 0; j < kMeshCells; ++j)
        for (int i = 0; i < kMeshCells; ++i) {
            const float x0 = i * cw, y0 = j * ch, x1 = x0 + cw, y1 = y0 + ch;
            // u and v advance 0.125 a cell, spanning 0 to 4 across the mesh.
            const float u0 = i / 8.0f, v0 = j / 8.0f, u1 = u0 + 0.125f, v1 = v0 + 0.125f;
            const float shade = static_cast<float>((i + j) % 5) / 5.0f;
            Put(a, x0, y0, z, u0, v0, 1, shade, 0.5f);
            Put(a, x0, y1, z, u0, v1, shade, 1, 0.5f);
            Put(a, x1, y0, z, u1, v0, 0.5f, shade, 1);
            // Two triangles a cell, and the second reuses the corners (x1, y0) and (x0, y1).
            Put(a, x1, y0, z, u1, v0, 0.5f, shade, 1);
            Put(a, x0, y1, z, u0, v1, shade, 1, 0.5f);
            Put(a, x1, y1, z, u1, v1, 1, 1, shade);
        }
    return a;
}

void Draw(int32_t mode, const Array& a, bool texture, bool colour) {
    // The vertex count is the float count over nine.
    RenderContext::DrawArrays(mode, static_cast<int32_t>(a.size() / 9), a.data(), 1, 0, texture ? 1 : 0, colour ? 1 : 0,
                              1);
}

// The triangle scenes are recorded once, as the 3D scene records its
// meshes, and replayed: list 0 the small triangles, lists 1 to 4 the mesh
// layers from front to back.
void RecordLists() {
    // Built on the first call only; later calls record the same arrays again.
    static const Array small = SmallTriangles();
    // The 2D projection maps z = 1 to the nearest depth.
    static const Array layers[4] = {MeshLayer(0.6f), MeshLayer(0.2f), MeshLayer(-0.2f), MeshLayer(-0.6f)};
    // Five lists are begun in turn, with one EndList after the last layer.
    const int32_t first = RenderContext::GenerateLists(5);
    RenderContext::BeginList(first);
    Draw(4, small, true, false);
    for (int k = 0; k < 4; ++k) {
        RenderContext::BeginList(first + 1 + k);
        Draw(4, layers[k], true, true);
    }
    RenderContext::EndList();
}

}  // namespace

// Pixels: 76,800 for a quad, 20 x 10,000 = 200,000 for the small triangles, and 4 x 76,800 =
// 307,200 for a mesh. Triangles: 2 for a quad and 4 x 2 x 1024 = 8,192 for a mesh.
const GlSceneInfo kGlScenes[6] = {
    {GlScene::FlatQuad, "flat quad", kWidth * kRows, 2},
    {GlScene::GouraudDepthQuad, "Gouraud quad, depth", kWidth * kRows, 2},
    {GlScene::TexturedDepthQuad, "64x64-textured quad, depth", kWidth * kRows, 2},
    {GlScene::SmallTriangles, "10,000 textured 20-pixel triangles, depth", 20 * kSmallTriangles, kSmallTriangles},
    {GlScene::MeshFrontToBack, "32x32 textured Gouraud mesh, 4 layers front to back", 4 * kWidth * kRows,
     4 * 2 * kMeshCells * kMeshCells},
    {GlScene::MeshBackToFront, "32x32 textured Gouraud mesh, 4 layers back to front", 4 * kWidth * kRows,
     4 * 2 * kMeshCells * kMeshCells},
};

void PrepareGlScene(GlScene scene, bool span) {
    Target& t = TheTarget();
    InitRenderContext();
    RenderContext::Reset(t.colour.data(), t.depth.data(), kWidth, kRows);
    RenderContext::SetViewport(0, 0, kWidth, kRows);
    RenderContext::SetOrthographic(0, kWidth, kRows, 0, -1.0f, 1.0f);
    RenderContext::LoadIdentity();
    RenderContext::SetCullFace(0);
    RenderContext::SetColorKey(0, 0);
    RenderContext::BindTexture(t.texture.data(), 64, 64);
    RenderContext::SetDepthTest(scene == GlScene::FlatQuad ? 0 : 1);
    // The path flag is written straight into the global context's rasterizer.
    g_renderContext.rasterizer.spanPathEnabled = span ? 1 : 0;
    RecordLists();
}

void DrawGlScene(GlScene scene) {
    static const Array flat = Quad(0, false), shaded = Quad(0, true);
    Target& t = TheTarget();
    std::fill(t.colour.begin(), t.colour.end(), 0);
    // Every draw starts from colour 0 and depth 0xFFFF, so repeated iterations do the same work.
    std::fill(t.depth.begin(), t.depth.end(), 0xFFFF);
    switch (scene) {
        case GlScene::FlatQuad: Draw(6, flat, false, true); break;
        case GlScene::GouraudDepthQuad: Draw(6, shaded, false, true); break;
        case GlScene::TexturedDepthQuad: Draw(6, flat, true, false); break;
        case GlScene::SmallTriangles: RenderContext::CallLists(0, 1); break;
        case GlScene::MeshFrontToBack: RenderContext::CallLists(1, 4); break;
        case GlScene::MeshBackToFront:
            // Lists 4 down to 1, from z = -0.6 to z = 0.6, the reverse of CallLists(1, 4) above.
            for (int k = 4; k >= 1; --k) RenderContext::CallLists(k, 1);
            break;
    }
}

uint16_t GlScenePixel(int32_t x, int32_t y) {
    // There is no bounds check: x must lie in [0, 320) and y in [0, 240).
    return TheTarget().colour[y * kWidth + x];
}
