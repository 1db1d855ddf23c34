// 2D polygons filled with a sprite's picture and tinted per vertex, drawn
// as one triangle fan through the GL front end under the screen object's 2D
// projection (one unit a pixel, y down).
#include <cstdint>

#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/PolygonVertexList.h"
#include "gfx2d/VertexArraySink.h"
#include "gl/RenderContext.h"

void OpenGLRainbows::BindSpriteTexture(int32_t n) {
    g_polygonSprite = n;
    if (!IsSpriteSlot(n)) {
        // No texture; the key colour stays as it was.
        RenderContext::BindTexture(nullptr, 0, 0);
        return;
    }
    const Surface16& sprite = sprites[n];
    // An empty slot binds no texture (its width and height are 0).
    RenderContext::BindTexture(sprite.pixels, sprite.width, sprite.height);
    RenderContext::SetColorKey(sprite.key, sprite.hasKey);
}

void OpenGLRainbows::StartPolygon(int32_t n) {
    BindSpriteTexture(n);
    // The list keeps its storage between polygons; only a list that never
    // grew takes room now.
    if (PolygonVertexList.capacity <= 8) PolygonVertexList.Reserve(8);
    PolygonVertexList.count = 0;
}

void OpenGLRainbows::AddPolygonVertex(int32_t x, int32_t y, float tx, float ty, int32_t colour) {
    PolygonVertex vertex = {};
    vertex.x = static_cast<float>(x);
    vertex.y = static_cast<float>(y);
    const int32_t n = g_polygonSprite;
    if (IsSpriteSlot(n)) {
        // Texture rows run bottom-up: ty = 0 (the visible picture's top row)
        // gives the largest v. A slot without a stored size gives 0 rather
        // than an infinite coordinate.
        const SpriteInfo& info = spriteInfo[n];
        const float storedWidth = info.storedWidth;
        const float storedHeight = info.storedHeight;
        vertex.u = storedWidth != 0 ? tx / storedWidth : 0.0f;
        vertex.v = storedHeight != 0 ? (static_cast<float>(info.visibleHeight) - ty) / storedHeight : 0.0f;
    }
    const uint32_t c = static_cast<uint32_t>(colour);
    vertex.red = static_cast<float>((c & 0xFF) / 255.0);
    vertex.green = static_cast<float>(((c >> 8) & 0xFF) / 255.0);
    vertex.blue = static_cast<float>(((c >> 16) & 0xFF) / 255.0);
    vertex.alpha = colour == spriteKey ? 0.0f : alphaFactor;
    PolygonVertexList.Append(vertex);
}

void OpenGLRainbows::EndPolygon() {
    // The list is not emptied: a second end draws the same polygon again.
    SubmitVertexArray(6, PolygonVertexList.count, reinterpret_cast<const float*>(PolygonVertexList.data), 0, 0,
                      g_polygonSprite >= 0 ? 1 : 0, 1, 1);
}
