// How many triangles a mesh's packed runs expand to, and the most a model
// file may expand to.
#pragma once

#include <cstdint>

class MeshObject;
struct MeshFrame;

// The most triangles a model file (either form) may expand to, over all its
// frames. Each expanded triangle keeps 228 bytes of triangle list and 144 of
// recorded list, and recording needs 144 more for a moment: 65536 triangles
// peak at about 34 MB, half of the handheld's 64 MB. A file that would make
// more fails with "# malloc error".
inline constexpr uint64_t kMaxModelTriangles = 65536;

// The triangles BuildTriangles makes of the frame: per list run a third of
// its vertices, per strip or fan run its vertices less two.
uint64_t CountFrameTriangles(const MeshObject& mesh, const MeshFrame& frame);
