// Stand-in until the real service lands.
#include "gl/RenderContext.h"

void RenderContext::Reset(uint16_t*, uint16_t*, int32_t) {}

void RenderContext::SetRenderTarget(uint16_t*, uint16_t*) {}
