/*
 * Builds the sixteen-entry variant table by expanding SWR_FOR_EACH_VARIANT, each entry holding the
 * variant's name, vertex stage, varying count and three shader pointers, and proves at compile
 * time that entry i is the variant whose VariantIndex is i, so the table can be indexed by
 * VariantIndex.
 */
#include "gl/RasterizerVariants.h"

#include "gl/VariantTraits.h"

namespace {

// The list's order is the table's: entry i must be the variant whose index
// is i.
constexpr bool ListFollowsVariantIndex() {
    int32_t i = 0;
    bool ordered = true;
// Each expansion compares its index with its position, then advances i.
#define SWR_CHECK_VARIANT_ORDER(F, D) ordered = ordered && VariantIndex(SWR_FORMAT(F), SWR_DEPTH(D)) == i++;
    SWR_FOR_EACH_VARIANT(SWR_CHECK_VARIANT_ORDER)
#undef SWR_CHECK_VARIANT_ORDER
    return ordered && i == 16;
}
static_assert(ListFollowsVariantIndex(), "SWR_FOR_EACH_VARIANT must list the variants in index order");

}  // namespace

RasterizerVariant g_rasterizerVariants[16] = {
#define SWR_VARIANT_ENTRY(F, D)                              \
    {#F "_" #D,                                              \
     &GeometryPipeline::TransformVertices_##F,               \
     swr::FormatVaryingCount(SWR_FORMAT(F)),                 \
     &swr::RasterizerSubdivAffine::DrawTriangle_##F##_##D,   \
     &swr::RasterizerTemplateShaderBase::DrawLine_##F##_##D, \
     &swr::RasterizerTemplateShaderBase::DrawPoint_##F##_##D},
    SWR_FOR_EACH_VARIANT(SWR_VARIANT_ENTRY)
#undef SWR_VARIANT_ENTRY
};
