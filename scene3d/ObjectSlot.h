// One numbered object slot of the 3D scene: the meshes of one built or
// loaded model, or of one scene.
#pragma once

#include <cstdint>

#include "core/GrowList.h"

struct ObjectSlot {
    uint8_t used = 0;    // 1 once an object was built or loaded into it
    uint8_t scene = 0;   // 1 when it holds a scene of several meshes
    // The slot's meshes (a GrowList of MeshObjectX) take their place here
    // with the mesh types.
    GrowList<int32_t> textureIds;  // sized by the scene loader; only its emptiness is read
};
