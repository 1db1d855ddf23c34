// MeshFrame: one animation frame of a mesh: its quantised vertices, the
// build entries waiting to be quantised, the expanded triangle list and the
// bounding sphere. Owned by its MeshObject.
#pragma once

#include <vector>

#include "scene3d/MeshVertex.h"

struct MeshFrame {
    std::vector<PackedVertex> packed;
    std::vector<MeshVertex> build;      // vertices and command entries before Finalize
    std::vector<MeshVertex> triangles;  // three per triangle, in drawing order
    float origin[3] = {0, 0, 0};        // per axis the quantised coordinate of 0
    float scale[3] = {1, 1, 1};         // per axis the size of one quantisation step
    float radius = 0;                   // bounding sphere (ComputeBounds)
    float centre[3] = {0, 0, 0};

    MeshFrame() = default;
    MeshFrame(const MeshFrame&) = default;
    MeshFrame(MeshFrame&&) = default;
    MeshFrame& operator=(MeshFrame&&) = default;
    // Deep copy of the three lists, the origin and the scale; the bounding
    // sphere keeps its previous value.
    MeshFrame& operator=(const MeshFrame& other);
};
