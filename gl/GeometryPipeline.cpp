#include "gl/GeometryPipeline.h"

#include "gl/FixedPoint.h"

void GeometryPipeline::SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t halfWidth = w / 2;
    const int32_t halfHeight = h / 2;
    viewportCentreX = LowWord((int64_t{x} + halfWidth) * 65536);
    viewportCentreY = LowWord((int64_t{y} + halfHeight) * 65536);
    viewportHalfWidth = halfWidth;
    viewportHalfHeight = halfHeight;
}

void GeometryPipeline::SetCullMode(int32_t mode) {
    cullMode = mode;
}
