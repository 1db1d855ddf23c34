#include "scene3d/MeshTriangleCount.h"

#include "scene3d/MeshObject.h"

uint64_t CountFrameTriangles(const MeshObject& mesh, const MeshFrame& frame) {
    // The expansion's window, counted: a list run completes a triangle with
    // every third vertex, a strip or fan run with every vertex from its third.
    uint64_t triangles = 0;
    uint32_t runType = kCommandList;
    int fill = 0;
    for (const PackedVertex& p : frame.packed) {
        const uint32_t word = mesh.WordAt(p.colourIndex);
        if (word == kCommandList || word == kCommandStrip || word == kCommandFan) {
            runType = word;
            fill = 0;
            continue;
        }
        if (++fill < 3) continue;
        ++triangles;
        fill = runType == kCommandList ? 0 : 2;
    }
    return triangles;
}
