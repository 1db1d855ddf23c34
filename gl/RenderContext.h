// RenderContext: the one process-wide state of the fixed-point drawing front
// end. The 2D layer and the 3D scene change it only through the operations
// below, which follow the fixed-function GL conventions in 16.16 fixed point
// (projection and modelview matrices, a 16-level modelview stack, cull-face
// codes 0x404 and 0x405, matrices handed in column by column).
//
// The operations act on the global instance g_renderContext; they are static
// members so that callers write RenderContext::SetViewport(...) and so on.
// The instance is built by the compiler (constant initialisation), so it is
// complete before any static constructor of the program runs, and it is torn
// down at process exit (DestroyRenderContext).
#pragma once

#include <cstddef>  // GrowList needs size_t
#include <cstdint>

#include "core/GrowList.h"
#include "gl/DrawList.h"
#include "gl/FixedMatrix.h"
#include "gl/GeometryPipeline.h"
#include "gl/Rasterizer.h"

class RenderContext {
public:
    static constexpr int32_t kStackDepth = 16;
    // Rows of the display's frame buffers: the bound of the clip rectangle
    // when the caller of Reset does not say how many rows the target has.
    static constexpr int32_t kDisplayRows = 240;

    constexpr RenderContext() : pipeline(&rasterizer) {}
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Once when the display opens: key colour 0xF810 enabled, no list being
    // recorded, the target, depth test off, every recorded list destroyed,
    // the span path off. Matrices, stack, culling, viewport and texture stay.
    // The target is pitch pixels wide and rows high (pitch pixels per row).
    static void Reset(uint16_t* color, uint16_t* depth, int32_t pitch, int32_t rows = kDisplayRows);
    // After every page flip: the new back buffer and the depth buffer.
    static void SetRenderTarget(uint16_t* color, uint16_t* depth);

    static void SetColorKey(uint16_t key, uint8_t enable);
    // A null pointer, or a width or height below 1, means no texture.
    static void BindTexture(const uint16_t* texels, int32_t width, int32_t height);
    // Unbinds the texture when texels (pixels about to be freed) is the
    // bound one.
    static void ForgetTexture(const uint16_t* texels);
    static void SetDepthTest(int32_t flag);
    // 0x404 culls front faces (pipeline cull mode 2), 0x405 back faces (cull
    // mode 1), any other code nothing (cull mode 0).
    static void SetCullFace(int32_t code);
    // The pipeline's viewport, and the clip rectangle max(x, 0), max(y, 0),
    // max(x + w, 0), max(y + h, 0) (ends exclusive), bounded by the target's
    // width and height.
    static void SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);

    static void LoadIdentity();
    // A push at the top level (15) has no room and is ignored.
    static void PushMatrix();
    // Nothing at level 0.
    static void PopMatrix();
    // top := top x M, M given as 16 floats column by column.
    static void MultiplyMatrix(const float* m);

    // The projection builders and LookAt replace their matrix.
    static void SetOrthographic(int32_t left, int32_t right, int32_t bottom, int32_t top, float nearPlane,
                                float farPlane);
    static void SetFrustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static void SetPerspective(float fovy, float aspect, float nearPlane, float farPlane);
    // Replaces the modelview top; the stack index does not change.
    static void LookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ, float upX,
                       float upY, float upZ);

    // Appends n empty lists to the list table; the index of the first.
    // A negative n adds nothing.
    static int32_t GenerateLists(int32_t n);
    // Empties list k and records into it until EndList. After an index
    // outside the table the arrays up to EndList are neither drawn nor kept.
    static int32_t BeginList(int32_t k);
    static void EndList();
    // Draws lists first .. first + count - 1; the part of the range outside
    // the table is skipped.
    static void CallLists(int32_t first, int32_t count);
    // Builds the immediate list from a float vertex array (mode 4 triangles,
    // 5 strip, 6 fan) and draws it, or, while a list is being recorded,
    // replaces that list's contents with it.
    static void DrawArrays(int32_t mode, int32_t count, const float* data, int32_t hasZ, int32_t hasNormal,
                           int32_t hasTexture, int32_t hasColour, int32_t colourSlots);

    // The modelview top.
    FixedMatrix& Top() { return modelview[stackIndex]; }

    uint16_t* depthBuffer = nullptr;  // smaller is nearer
    uint16_t* colorBuffer = nullptr;  // RGB565
    int32_t pitch = 0;                // pixels per row of both buffers
    swr::RasterizerSubdivAffine rasterizer;
    GeometryPipeline pipeline;
    FixedMatrix projection = {};
    FixedMatrix modelview[kStackDepth] = {};
    FixedMatrix combined = {};  // projection x modelview top, set per list draw
    int32_t lightDirection[3] = {};
    int32_t lightingEnabled = 0;
    int32_t depthTestEnabled = 0;
    int32_t stackIndex = 0;
    // The list being recorded: -1 when none (after Reset), kDiscardRecording
    // after BeginList with an index outside the table.
    int32_t recordingList = 0;
    static constexpr int32_t kDiscardRecording = -2;
    GrowList<DrawList> lists;
    const uint16_t* texture = nullptr;
    uint16_t keyColor = 0;
    uint8_t keyEnabled = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;

    // The clip rectangle asked for by the last viewport, before the bound by
    // the target, and the target's size; the rasterizer holds the bounded
    // rectangle.
    int32_t requestedClip[4] = {};
    int32_t targetWidth = 0;
    int32_t targetRows = 0;

private:
    void ApplyClipRect();
};

extern constinit RenderContext g_renderContext;

// Puts the front end back into its state at program start: every list freed,
// all matrices zero, no target, no shader, span path on.
void InitRenderContext();

// Frees every recorded list and the list table (the exit-time teardown).
void DestroyRenderContext();
