/*
 * Defines the global RenderContext and the static operations that change it: target and colour
 * key, texture binding, depth and cull state, the clip rectangle, the modelview stack and the
 * projection. The clip rectangle is kept twice: SetViewport stores the requested one, Reset stores
 * the target size, and ApplyClipRect bounds the first by the second into the rasterizer, so the
 * two calls may come in either order. Matrix operations act on modelview[stackIndex] through
 * Top().
 */
#include "gl/RenderContext.h"

#include <algorithm>
#include <new>

#include "gl/FixedPoint.h"
#include "gl/LookAtMatrix.h"
#include "gl/ProjectionMatrices.h"

// constinit makes the compiler reject any initialisation that is not constant.
constinit RenderContext g_renderContext;

RenderContext::~RenderContext() {
    lists.Free();
}

void InitRenderContext() {
    // The in-place destroy and rebuild return every field to its default, and the constructor
    // points the pipeline again at the rasterizer at the same address.
    g_renderContext.~RenderContext();
    new (&g_renderContext) RenderContext();
}

void DestroyRenderContext() {
    // Only the lists are freed; every other field keeps its value.
    g_renderContext.lists.Free();
}

void RenderContext::ApplyClipRect() {
    // Every bound lies inside the target, so no shader writes outside the
    // colour or depth buffer whatever viewport the program asks for.
    rasterizer.clipX0 = std::min(requestedClip[0], targetWidth);
    // Example: a requested [0, 0, 400, 300) on a 320 by 240 target becomes [0, 0, 320, 240); a
    // requested start of 500 becomes 320, an empty range.
    rasterizer.clipY0 = std::min(requestedClip[1], targetRows);
    rasterizer.clipX1 = std::min(requestedClip[2], targetWidth);
    rasterizer.clipY1 = std::min(requestedClip[3], targetRows);
}

void RenderContext::Reset(uint16_t* color, uint16_t* depth, int32_t pitch, int32_t rows) {
    RenderContext& rc = g_renderContext;
    rc.keyColor = 0xF810;
    rc.keyEnabled = 1;
    rc.recordingList = -1;
    rc.depthBuffer = depth;
    rc.colorBuffer = color;
    rc.pitch = pitch;
    rc.depthTestEnabled = 0;
    rc.lists.Free();  // destroys the lists from the last to the first
    rc.rasterizer.spanPathEnabled = 0;
    // A negative pitch or row count becomes 0, which makes the clip rectangle empty.
    rc.targetWidth = std::max(pitch, 0);
    rc.targetRows = std::max(rows, 0);
    rc.ApplyClipRect();
}

void RenderContext::SetRenderTarget(uint16_t* color, uint16_t* depth) {
    g_renderContext.colorBuffer = color;
    g_renderContext.depthBuffer = depth;
}

void RenderContext::SetColorKey(uint16_t key, uint8_t enable) {
    g_renderContext.keyColor = key;
    g_renderContext.keyEnabled = enable;
}

void RenderContext::BindTexture(const uint16_t* texels, int32_t width, int32_t height) {
    // The texels become null, but the width and height are stored as given.
    if (width < 1 || height < 1) texels = nullptr;
    g_renderContext.texture = texels;
    g_renderContext.textureWidth = width;
    g_renderContext.textureHeight = height;
}

void RenderContext::ForgetTexture(const uint16_t* texels) {
    // A null argument never matches, so it cannot unbind anything.
    if (texels != nullptr && g_renderContext.texture == texels) BindTexture(nullptr, 0, 0);
}

void RenderContext::SetDepthTest(int32_t flag) {
    g_renderContext.depthTestEnabled = flag != 0 ? 1 : 0;
}

void RenderContext::SetCullFace(int32_t code) {
    int32_t mode = 0;
    if (code == 0x404) {
        mode = 2;
    } else if (code == 0x405) {
        mode = 1;
    }
    g_renderContext.pipeline.SetCullMode(mode);
}

void RenderContext::SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    RenderContext& rc = g_renderContext;
    rc.pipeline.SetViewport(x, y, w, h);
    // The ends are summed in 64 bits: a huge width must not wrap below the
    // start.
    const auto end = [](int32_t start, int32_t size) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + size, 0, INT32_MAX));
    };
    // Example: x = -10, w = 100 gives columns [0, 90).
    rc.requestedClip[0] = std::max(x, 0);
    rc.requestedClip[1] = std::max(y, 0);
    rc.requestedClip[2] = end(x, w);
    rc.requestedClip[3] = end(y, h);
    rc.ApplyClipRect();
}

void RenderContext::LoadIdentity() {
    g_renderContext.Top() = IdentityMatrix();
}

void RenderContext::PushMatrix() {
    RenderContext& rc = g_renderContext;
    // The copy starts the new top equal to the one below it.
    if (rc.stackIndex >= kStackDepth - 1) return;
    rc.modelview[rc.stackIndex + 1] = rc.modelview[rc.stackIndex];
    ++rc.stackIndex;
}

void RenderContext::PopMatrix() {
    RenderContext& rc = g_renderContext;
    // The popped matrix stays in the array until the next push overwrites it.
    if (rc.stackIndex > 0) --rc.stackIndex;
}

void RenderContext::MultiplyMatrix(const float* m) {
    FixedMatrix& top = g_renderContext.Top();
    top = MultiplyFixedMatrices(top, FixedMatrixFromColumns(m));
}

void RenderContext::SetOrthographic(int32_t left, int32_t right, int32_t bottom, int32_t top, float nearPlane,
                                    float farPlane) {
    // The orthographic bounds are whole numbers converted by IntToFixed; near and far are floats.
    MakeOrthoMatrix(g_renderContext.projection, IntToFixed(left), IntToFixed(right), IntToFixed(bottom),
                    IntToFixed(top), FloatToFixed(nearPlane), FloatToFixed(farPlane));
}

void RenderContext::SetFrustum(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    MakeFrustumMatrix(g_renderContext.projection, FloatToFixed(left), FloatToFixed(right), FloatToFixed(bottom),
                      FloatToFixed(top), FloatToFixed(nearPlane), FloatToFixed(farPlane));
}

void RenderContext::SetPerspective(float fovy, float aspect, float nearPlane, float farPlane) {
    MakePerspectiveMatrix(g_renderContext.projection, FloatToFixed(fovy), FloatToFixed(aspect),
                          FloatToFixed(nearPlane), FloatToFixed(farPlane));
}

void RenderContext::LookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
                           float upX, float upY, float upZ) {
    const int32_t eye[3] = {FloatToFixed(eyeX), FloatToFixed(eyeY), FloatToFixed(eyeZ)};
    const int32_t centre[3] = {FloatToFixed(centreX), FloatToFixed(centreY), FloatToFixed(centreZ)};
    const int32_t up[3] = {FloatToFixed(upX), FloatToFixed(upY), FloatToFixed(upZ)};
    g_renderContext.Top() = MakeLookAtMatrix(eye, centre, up);
}
