// ObjectSlot: one numbered slot of the scene object: the meshes of one built
// or loaded model (mesh 0), or of one scene (every mesh). Owned by the
// Rainbows3D slot table.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GrowList.h"
#include "scene3d/MeshObject.h"

struct ObjectSlot {
    static constexpr int32_t kMeshStep = 128;
    static constexpr int32_t kMeshMinimum = 512;

    uint8_t used = 0;   // 1 once an object was built or loaded into it
    uint8_t scene = 0;  // 1 when it holds a scene of several meshes
    // The meshes in use. meshCapacity is the room the slot has made for
    // meshes by the table rule (512, then steps of 128); only the meshes in
    // use are constructed.
    std::vector<MeshObjectX> meshes;
    int32_t meshCapacity = 0;
    GrowList<int32_t> textureIds;  // sized by the scene loader; only its emptiness is read

    // Clears every mesh and frees the meshes and texture ids; used and
    // scene 0.
    void Clear();
    // Makes room for n meshes: nothing while n is below the room made,
    // else 512 when n is at most 512, else the next multiple of 128 above
    // n. The meshes in use stay; the count is the caller's to set.
    void ReserveMeshes(int32_t n);
    // n meshes in use: new ones are empty, meshes past n are destroyed.
    void SetMeshCount(int32_t n);
    int32_t MeshCount() const { return static_cast<int32_t>(meshes.size()); }
};
