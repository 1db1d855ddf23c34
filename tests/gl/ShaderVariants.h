// The sixteen rasterizer variants as the shader tests walk them: format,
// depth mode, name and the routine that installs the variant's shaders.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"

struct ShaderVariant {
    swr::VertexFormat format;
    bool depth;
    const char* name;  // "TCL_Z", ...
    void (swr::RasterizerSubdivAffine::*install)();
};

inline const std::vector<ShaderVariant>& ShaderVariants() {
    static const std::vector<ShaderVariant> table = {
#define SWR_SHADER_VARIANT_ROW(F, D) \
    {SWR_FORMAT(F), SWR_DEPTH(D), #F "_" #D, &swr::RasterizerSubdivAffine::SetShaders_##F##_##D},
        SWR_FOR_EACH_VARIANT(SWR_SHADER_VARIANT_ROW)
#undef SWR_SHADER_VARIANT_ROW
    };
    return table;
}

// Parameterised tests print and name their cases by the variant's name.
inline void PrintTo(const ShaderVariant& v, std::ostream* os) {
    *os << v.name;
}
inline std::string ShaderVariantName(const ::testing::TestParamInfo<ShaderVariant>& info) {
    return info.param.name;
}
