#include "gl/RasterizerVariants.h"

RasterizerVariant g_rasterizerVariants[16] = {
    {"TCL_Z", &GeometryPipeline::TransformVertices_TCL, 6, nullptr, nullptr, nullptr},
    {"TCL_NoZ", &GeometryPipeline::TransformVertices_TCL, 6, nullptr, nullptr, nullptr},
    {"TC_Z", &GeometryPipeline::TransformVertices_TC, 5, nullptr, nullptr, nullptr},
    {"TC_NoZ", &GeometryPipeline::TransformVertices_TC, 5, nullptr, nullptr, nullptr},
    {"TL_Z", &GeometryPipeline::TransformVertices_TL, 3, nullptr, nullptr, nullptr},
    {"TL_NoZ", &GeometryPipeline::TransformVertices_TL, 3, nullptr, nullptr, nullptr},
    {"T_Z", &GeometryPipeline::TransformVertices_T, 2, nullptr, nullptr, nullptr},
    {"T_NoZ", &GeometryPipeline::TransformVertices_T, 2, nullptr, nullptr, nullptr},
    {"CL_Z", &GeometryPipeline::TransformVertices_CL, 4, nullptr, nullptr, nullptr},
    {"CL_NoZ", &GeometryPipeline::TransformVertices_CL, 4, nullptr, nullptr, nullptr},
    {"C_Z", &GeometryPipeline::TransformVertices_C, 3, nullptr, nullptr, nullptr},
    {"C_NoZ", &GeometryPipeline::TransformVertices_C, 3, nullptr, nullptr, nullptr},
    {"L_Z", &GeometryPipeline::TransformVertices_L, 1, nullptr, nullptr, nullptr},
    {"L_NoZ", &GeometryPipeline::TransformVertices_L, 1, nullptr, nullptr, nullptr},
    {"Plain_Z", &GeometryPipeline::TransformVertices_Plain, 0, nullptr, nullptr, nullptr},
    {"Plain_NoZ", &GeometryPipeline::TransformVertices_Plain, 0, nullptr, nullptr, nullptr},
};
