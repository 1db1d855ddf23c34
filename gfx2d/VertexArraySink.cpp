/*
 * Defines the discarding sink and makes the GL front end's array draw the default sink.
 */
#include "gfx2d/VertexArraySink.h"

#include "gl/RenderContext.h"

void DiscardVertexArray(int32_t, int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

VertexArraySink g_vertexArraySink = RenderContext::DrawArrays;
