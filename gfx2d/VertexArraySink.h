// Where the 2D layer hands its textured triangle fans (the polygons and the
// animation-frame quads) to the GL front end's immediate array draw.
//
// The arguments are those of the front end's array draw: primitive mode
// (6: fan), vertex count, the float vertex array, then the flags has-z,
// has-normal, has-texture, has-colour and colour-slots. The sink is the front
// end's RenderContext::DrawArrays; tests put a recorder or the discarding
// sink in its place.
#pragma once

#include <cstdint>

using VertexArraySink = void (*)(int32_t mode, int32_t count, const float* data, int32_t hasZ, int32_t hasNormal,
                                 int32_t hasTexture, int32_t hasColour, int32_t colourSlots);

extern VertexArraySink g_vertexArraySink;

// A sink that draws nothing.
void DiscardVertexArray(int32_t mode, int32_t count, const float* data, int32_t hasZ, int32_t hasNormal,
                        int32_t hasTexture, int32_t hasColour, int32_t colourSlots);

// Hands one array to the current sink.
inline void SubmitVertexArray(int32_t mode, int32_t count, const float* data, int32_t hasZ, int32_t hasNormal,
                              int32_t hasTexture, int32_t hasColour, int32_t colourSlots) {
    if (g_vertexArraySink) g_vertexArraySink(mode, count, data, hasZ, hasNormal, hasTexture, hasColour, colourSlots);
}
