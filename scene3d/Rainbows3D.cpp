/*
 * Builds the scene object's slot table and holds its simple setters; the lighting, colour and
 * debug drawing calls have empty bodies here, so their arguments are dropped.
 */
#include "scene3d/Rainbows3D.h"

#include <cstddef>

#include "gfx2d/Gp2xScreen.h"
#include "gl/RenderContext.h"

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
    // The count is 4096 although 4224 records exist; Slot's own bound keeps every lookup below
    // 4096.
    slots.count = kSlotCount;
}

Rainbows3D::~Rainbows3D() {
    // The slot records go from the last of the storage to the first.
    slots.Free();
}

ObjectSlot* Rainbows3D::Slot(int32_t n) { return n >= 0 && n < kSlotCount ? &slots[n] : nullptr; }

void Rainbows3D::SetSceneFlag(uint8_t flag) { sceneFlag = flag; }

void Rainbows3D::SetCullMode(int32_t mode) {
    // Any mode is stored, cut to 8 bits; modes other than 0, 1 and -1 leave the GL cull state as
    // it was.
    cullMode = static_cast<int8_t>(mode);
    if (mode == 0) RenderContext::SetCullFace(0);
    else if (mode == 1) RenderContext::SetCullFace(0x405);
    else if (mode == -1) RenderContext::SetCullFace(0x404);
}

void Rainbows3D::ClearDepthBuffer() {
    Gp2xScreen& display = g_gp2xScreen;
    if (display.depthBuffer == nullptr || display.width <= 0 || display.height <= 0) return;
    // The product is taken in size_t rather than int, and both sides were checked positive.
    const size_t count = static_cast<size_t>(display.width) * static_cast<size_t>(display.height);
    for (size_t i = 0; i < count; ++i) display.depthBuffer[i] = 0xFFFF;
}

void Rainbows3D::SetViewValues(float a, float b) {
    viewValues[0] = a;
    viewValues[1] = b;
}

// These do nothing on this platform, so the outlines and lines the collision commands request draw
// nothing.
void Rainbows3D::SetByteTable(const uint8_t*, int32_t) {}
void Rainbows3D::SetColourParameter(uint32_t, int32_t, float, float) {}
void Rainbows3D::SetLightSource(int32_t, uint32_t, const float[7], int32_t) {}
void Rainbows3D::SetColourTriple(float, float, float) {}
void Rainbows3D::SetObjectParameter(int32_t, uint32_t) {}
void Rainbows3D::DrawDot3D(const float*, uint32_t, float) {}
void Rainbows3D::DrawLine3D(const float*, const float*, uint32_t, float) {}
void Rainbows3D::DrawSphereOutline(Vec3, float, uint32_t, int32_t) {}
void Rainbows3D::DrawBoxOutline(Vec3, Vec3, Vec3, Vec3, uint32_t, int32_t) {}
