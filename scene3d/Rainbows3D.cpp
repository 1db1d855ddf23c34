#include "scene3d/Rainbows3D.h"

#include <cstddef>

Rainbows3D::Rainbows3D(OpenGLRainbows* screenObject) {
    currentLevel = 0;
    normalsMode = 2;
    sceneFlag = 0;
    screen = screenObject;
    // Room for the slots by the table's growth rule (4224 records for 4096),
    // every record constructed empty.
    int32_t capacity = kSlotCount <= slots.minimum ? slots.minimum : (kSlotCount / slots.step + 1) * slots.step;
    slots.data = new ObjectSlot[static_cast<std::size_t>(capacity)];
    slots.capacity = capacity;
    slots.count = kSlotCount;
}

Rainbows3D::~Rainbows3D() {
    // The slot records go from the last of the storage to the first.
    slots.Free();
}

void Rainbows3D::SetSceneFlag(uint8_t flag) {
    if (sceneFlag != flag) sceneFlag = flag;
}
