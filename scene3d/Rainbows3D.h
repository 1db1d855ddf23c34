// Rainbows3D: the one 3D scene object (the name is the runtime's own). It
// holds 4096 numbered object slots, the 16-level transform stack, the
// look-at camera and the values mesh drawing uses. Engine start-up creates
// it with the screen object and it lives until the process ends.
//
// Slot numbers are 0 to 4095; every operation ignores a number outside that
// range (no effect; results 0). Frame numbers outside a mesh's frames draw
// and hit nothing.
//
// Where the methods are defined:
//   Rainbows3D.cpp       construction, slots, cull mode, depth clearing, the
//                        operations that do nothing on this platform
//   SceneTransform.cpp   transform stack, camera, Begin3D
//   SceneDrawing.cpp     DrawMeshFrame, DrawObject
//   SceneBuilding.cpp    building objects, LoadObject, SaveObject
//   SceneFile.cpp        LoadScene (the ";KMW" scene file)
//   SceneCollision.cpp   the collision queries
#pragma once

#include <cstdint>

#include "core/GrowList.h"
#include "scene3d/Matrix44.h"
#include "scene3d/ObjectSlot.h"
#include "scene3d/TransformLevel.h"
#include "scene3d/Vec3.h"

class OpenGLRainbows;

class Rainbows3D {
public:
    static constexpr int32_t kSlotCount = 4096;
    static constexpr int32_t kLevelCount = 16;

    // 4096 empty slots, transform level 0, normals mode 2, scene flag
    // cleared; keeps the screen object (not owned; may be null, when nothing
    // is bound or read from it).
    explicit Rainbows3D(OpenGLRainbows* screen);
    virtual ~Rainbows3D();
    Rainbows3D(const Rainbows3D&) = delete;
    Rainbows3D& operator=(const Rainbows3D&) = delete;

    // Slot n, or null outside 0 .. 4095.
    ObjectSlot* Slot(int32_t n);

    void SetSceneFlag(uint8_t flag);
    // Stores mode; 0 turns culling off, 1 culls back faces (0x405), -1 front
    // faces (0x404); other modes change nothing in the GL front end.
    void SetCullMode(int32_t mode);
    // Every value of the display's depth buffer := 0xFFFF (farthest).
    void ClearDepthBuffer();
    void SetViewValues(float a, float b);

    // Accepted and ignored on this platform.
    void SetByteTable(const uint8_t* table, int32_t count);
    void SetColourParameter(uint32_t colour, int32_t mode, float a, float b);
    void SetLightSource(int32_t id, uint32_t colour, const float parameters[7], int32_t debugReport);
    void SetColourTriple(float a, float b, float c);
    void SetObjectParameter(int32_t n, uint32_t value);
    void DrawDot3D(const float* point, uint32_t colour, float size);
    void DrawLine3D(const float* start, const float* end, uint32_t colour, float width);
    void DrawSphereOutline(Vec3 centre, float radius, uint32_t colour, int32_t count);
    void DrawBoxOutline(Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3, uint32_t colour, int32_t count);

    // Transform stack and camera (SceneTransform.cpp).
    TransformLevel& CurrentLevel() { return levels[currentLevel]; }
    // Composes the current level when it is not clean.
    void ComposeTransform();
    // ComposeTransform, then multiplies the GL modelview by the result.
    void ApplyTransform();
    // Opens the next level with the current composed matrix; ignored at the
    // top level (15).
    void PushLevel();
    // Back one level; at level 0 the level becomes the identity level.
    void PopLevel();
    // Restart the current level from its parent's composed matrix (dropping
    // its rotations and matrices) with a new translation or scale.
    void SetTranslation(float x, float y, float z);
    void SetScale(float x, float y, float z);
    // Appends to the current level; past 16 the record is dropped, the
    // level is marked changed all the same.
    void AddRotation(float angleDegrees, float x, float y, float z);
    void AddMatrix(const Matrix44& matrix);
    // Up vector for the next SetCamera.
    void SetCameraUp(float x, float y, float z);
    // Look-at camera from eye to centre with the stored up vector; the stack
    // returns to the identity level 0. Returns 1.
    int SetCamera(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ);
    // 3D mode: perspective of fov degrees with the screen's viewport aspect,
    // depth test on, no culling, no texture, camera at the origin looking
    // down -z, a fresh stack.
    void Begin3D(float nearPlane, float farPlane, float fovDegrees);

    // Drawing (SceneDrawing.cpp): one frame of one mesh under the current
    // level; one slot (frame second, blend and flag have no effect here).
    void DrawMeshFrame(const MeshObjectX& mesh, int32_t frame);
    void DrawObject(int32_t slot, int32_t frame, int32_t secondFrame, float blend, bool flag);

    // Building and loading (SceneBuilding.cpp).
    void BeginObject(int32_t slot, int32_t runMode);
    // Mode 0 a list, 2 a fan, anything else a strip.
    void AddSeparator(int32_t mode);
    void AddVertex(float x, float y, float z, float u, float v, uint32_t colour);
    void FinishObject();
    // 1 when a model or scene was loaded into the slot, else 0 (the slot is
    // emptied first whenever the slot number is valid).
    int LoadObject(const char* name, int32_t slot);
    // Writes mesh 0 of the slot as a binary model; 1 when written, 0 for an
    // empty slot or a failed write.
    int SaveObject(const char* name, int32_t slot);

    // Collision queries (SceneCollision.cpp), in world space against the
    // object placed by the current level.
    int MeshHitsBox(const MeshObjectX& mesh, uint32_t frame, Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3);
    int MeshHitsSphere(const MeshObjectX& mesh, uint32_t frame, float radius, Vec3 centre);
    float MeshRayDistance(const MeshObjectX& mesh, uint32_t frame, Vec3 start, Vec3 direction);
    float MeshInViewCone(const MeshObjectX& mesh, uint32_t frame, Vec3 apex, Vec3 direction, float halfAngle);
    int ObjectHitsBox(int32_t slot, uint32_t frame, Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3);
    int ObjectHitsSphere(int32_t slot, uint32_t frame, float radius, Vec3 centre);
    // The nearest crossing ahead of the start over all meshes, else the
    // nearest behind it (negative), else 0.
    float ObjectRayDistance(int32_t slot, uint32_t frame, Vec3 start, Vec3 direction);
    float ObjectInViewCone(int32_t slot, uint32_t frame, Vec3 apex, Vec3 direction, float halfAngle);

    GrowList<ObjectSlot> slots;
    uint8_t sceneFlag = 0;
    int8_t cullMode = 0;
    TransformLevel levels[kLevelCount];
    int32_t currentLevel = 0;
    float viewValues[2] = {0, 0};
    uint8_t sceneOption = 0;
    OpenGLRainbows* screen = nullptr;
    float cameraUp[3] = {0, 1, 0};
    float cameraEye[3] = {0, 0, 0};
    float cameraCentre[3] = {0, 0, -1};
    float viewTangent = 0;
    float viewNear = 0;
    float viewFar = 0;
    int32_t normalsMode = 2;  // 1, 2: FinishObject smooths the normals
    int32_t objectUnderConstruction = -1;

private:
    // The world-to-object matrix of the current level.
    Matrix44 InverseTransform();
};
