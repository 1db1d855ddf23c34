/*
 * Empties slots and applies the slot's rule for mesh room.
 */
#include "scene3d/ObjectSlot.h"

void ObjectSlot::Clear() {
    for (MeshObjectX& mesh : meshes) mesh.Clear(true);
    std::vector<MeshObjectX>().swap(meshes);
    meshCapacity = 0;
    used = 0;
    scene = 0;
    textureIds.Free();
}

void ObjectSlot::ReserveMeshes(int32_t n) {
    if (n < meshCapacity) return;
    // n = 600 gives 128 * (4 + 1) = 640; the value is computed in 64 bits and capped at INT32_MAX.
    const int64_t room = n <= kMeshMinimum ? kMeshMinimum : int64_t{kMeshStep} * (n / kMeshStep + 1);
    meshCapacity = room > INT32_MAX ? INT32_MAX : static_cast<int32_t>(room);
}

void ObjectSlot::SetMeshCount(int32_t n) { meshes.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
