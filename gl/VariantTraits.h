// Maps the variant names of SWR_FOR_EACH_VARIANT onto the vertex format and
// depth mode that the shader templates take.
#pragma once

#include "gl/PixelRules.h"

namespace swr::variant {

constexpr bool kDepth_Z = true;
constexpr bool kDepth_NoZ = false;

}  // namespace swr::variant

#define SWR_FORMAT(F) ::swr::VertexFormat::F
#define SWR_DEPTH(D) ::swr::variant::kDepth_##D
