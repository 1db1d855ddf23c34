// The one 3D scene object: 4096 numbered object slots, the transform stack,
// the camera and the values mesh drawing uses. Engine start-up creates it
// and it lives until the process ends.
#pragma once

#include <cstdint>

#include "core/GrowList.h"
#include "scene3d/ObjectSlot.h"

class OpenGLRainbows;

class Rainbows3D {
public:
    static constexpr int32_t kSlotCount = 4096;

    // 4096 empty slots, transform level 0, normals mode 2, scene flag
    // cleared; keeps the screen object (not owned).
    explicit Rainbows3D(OpenGLRainbows* screen);
    virtual ~Rainbows3D();
    Rainbows3D(const Rainbows3D&) = delete;
    Rainbows3D& operator=(const Rainbows3D&) = delete;

    // Stores flag when it differs from the stored one.
    void SetSceneFlag(uint8_t flag);

    GrowList<ObjectSlot> slots;
    uint8_t sceneFlag = 0;
    int8_t cullMode = 0;
    // The 16-level transform stack takes its place here with the transform
    // types.
    int32_t currentLevel = 0;
    float viewValues[2] = {0, 0};
    uint8_t sceneOption = 0;
    OpenGLRainbows* screen = nullptr;
    float cameraUp[3] = {0, 0, 0};
    float cameraEye[3] = {0, 0, 0};
    float cameraCentre[3] = {0, 0, 0};
    float viewTangent = 0;
    float viewNear = 0;
    float viewFar = 0;
    int32_t normalsMode = 2;
};
