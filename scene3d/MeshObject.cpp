/*
 * MeshFrame's copy assignment, which leaves the bounding sphere as it was, and Clear, which
 * empties each list either keeping or freeing its storage.
 */
#include "scene3d/MeshObject.h"

namespace {

template <typename T>
void Empty(std::vector<T>& list, bool release) {
    // Swapping with an empty temporary frees the storage; clear keeps the capacity.
    if (release) std::vector<T>().swap(list);
    else list.clear();
}

}  // namespace

MeshFrame& MeshFrame::operator=(const MeshFrame& other) {
    if (this == &other) return *this;
    packed = other.packed;
    build = other.build;
    triangles = other.triangles;
    for (int a = 0; a < 3; ++a) {
        origin[a] = other.origin[a];
        scale[a] = other.scale[a];
    }
    return *this;
}

void MeshObject::Clear(bool release) {
    Empty(u, release);
    Empty(v, release);
    Empty(colours, release);
    Empty(frames, release);
    normalsFinal = 0;
}
