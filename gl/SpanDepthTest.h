// The depth test of a whole span as the span fillers step depth: linear in
// screen space, in runs of 16 pixels with the step of a full run, and the
// last, shorter run with its own step. The triangle walk asks it before it
// works out a row's other values; the fillers ask it before they draw.
#pragma once

#include <cstdint>

namespace swr {

// True when every pixel of the span from column x (depth value z there) up
// to, not including, xEnd (x < xEnd) lies behind the stored depth of its
// row, depthRow; dz is the depth gradient a column.
bool SpanBehindStoredDepth(const uint16_t* depthRow, int32_t x, int32_t xEnd, uint32_t z, int32_t dz);

}  // namespace swr
