#include "gl/RasterizerVariants.h"

// The triangle and line shaders are entered here once they are built; until
// then their slots stay null and triangles and lines draw nothing.
#define SWR_VARIANT_ENTRY(F, D, N)                                                                    \
    {#F "_" #D, &GeometryPipeline::TransformVertices_##F, N, nullptr, nullptr,                        \
     &swr::RasterizerTemplateShaderBase::DrawPoint_##F##_##D}

RasterizerVariant g_rasterizerVariants[16] = {
    SWR_VARIANT_ENTRY(TCL, Z, 6),  SWR_VARIANT_ENTRY(TCL, NoZ, 6),  SWR_VARIANT_ENTRY(TC, Z, 5),
    SWR_VARIANT_ENTRY(TC, NoZ, 5), SWR_VARIANT_ENTRY(TL, Z, 3),     SWR_VARIANT_ENTRY(TL, NoZ, 3),
    SWR_VARIANT_ENTRY(T, Z, 2),    SWR_VARIANT_ENTRY(T, NoZ, 2),    SWR_VARIANT_ENTRY(CL, Z, 4),
    SWR_VARIANT_ENTRY(CL, NoZ, 4), SWR_VARIANT_ENTRY(C, Z, 3),      SWR_VARIANT_ENTRY(C, NoZ, 3),
    SWR_VARIANT_ENTRY(L, Z, 1),    SWR_VARIANT_ENTRY(L, NoZ, 1),    SWR_VARIANT_ENTRY(Plain, Z, 0),
    SWR_VARIANT_ENTRY(Plain, NoZ, 0),
};

#undef SWR_VARIANT_ENTRY
