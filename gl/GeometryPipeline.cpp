#include "gl/GeometryPipeline.h"

#include <algorithm>

#include "gl/DrawList.h"
#include "gl/FixedMatrix.h"
#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/Rasterizer.h"
#include "gl/RenderContext.h"
#include "gl/WrappingMath.h"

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

void GeometryPipeline::SetDepthRange(int32_t nearValue, int32_t farValue) {
    depthCentre = LowWord((int64_t{nearValue} + farValue) / 2);
    depthHalfRange = LowWord((int64_t{farValue} - nearValue) / 2);
}

void GeometryPipeline::SetAttributeArray(int32_t array, int32_t stride, const void* pointer) {
    if (array < 0 || array >= 8) return;
    attributeArrays[array] = {stride, pointer};
}

void GeometryPipeline::DrawWith(int32_t type, int32_t count, const int32_t* indexList) {
    primitiveType = type;
    if (vertexStage != nullptr) (this->*vertexStage)(count, indexList);
}

void GeometryPipeline::DrawTriangles(int32_t count, const int32_t* indexList) {
    DrawWith(0, count, indexList);
}

void GeometryPipeline::DrawLines(int32_t count, const int32_t* indexList) {
    DrawWith(1, count, indexList);
}

void GeometryPipeline::DrawPoints(int32_t count, const int32_t* indexList) {
    DrawWith(2, count, indexList);
}

namespace {

template <bool Texture, bool Colour, bool Light>
void TransformOne(const ListVertex& s, PipelineVertex& v) {
    const RenderContext& rc = g_renderContext;
    const FixedMatrix& m = rc.combined;
    v.x = FixedDot4(m[0], s.x, m[1], s.y, m[2], s.z, m[3], kFixedOne);
    v.y = FixedDot4(m[4], s.x, m[5], s.y, m[6], s.z, m[7], kFixedOne);
    v.z = FixedDot4(m[8], s.x, m[9], s.y, m[10], s.z, m[11], kFixedOne);
    v.w = FixedDot4(m[12], s.x, m[13], s.y, m[14], s.z, m[15], kFixedOne);
    int slot = 0;
    if constexpr (Texture) {
        v.varyings[slot++] = s.u;
        v.varyings[slot++] = s.v;
    }
    if constexpr (Colour) {
        v.varyings[slot++] = s.red;
        v.varyings[slot++] = s.green;
        v.varyings[slot++] = s.blue;
    }
    if constexpr (Light) {
        const int32_t* l = rc.lightDirection;
        const int32_t d = FixedDot4(s.normalX, l[0], s.normalY, l[1], s.normalZ, l[2], 0, 0);
        v.varyings[slot++] = WrapMul(31, WrapAdd(0x8000, FixedMul(0x8000, d)));
    }
}

}  // namespace

template <bool Texture, bool Colour, bool Light>
void GeometryPipeline::TransformVerticesOf(int32_t count, const int32_t* indexList) {
    // 16 entries {tag, slot} by the low four bits of the index; a tag of -1
    // is empty.
    int32_t tags[16];
    int32_t slots[16];
    std::fill_n(tags, 16, -1);
    int32_t made = 0;
    BeginVertices();
    const AttributeArray& source = attributeArrays[0];
    for (int32_t i = 0; i < count; ++i) {
        const int32_t e = indexList[i];
        const int32_t entry = e & 15;
        if (tags[entry] != e) {
            PipelineVertex* v = NewVertex();
            if (v == nullptr) continue;  // the batch is full: the index is dropped
            const auto* vertex = reinterpret_cast<const ListVertex*>(static_cast<const char*>(source.pointer) +
                                                                     int64_t{e} * source.stride);
            TransformOne<Texture, Colour, Light>(*vertex, *v);
            tags[entry] = e;
            slots[entry] = made;
            ++made;
        }
        if (AddIndex(slots[entry]) == 1) {
            std::fill_n(tags, 16, -1);
            made = 0;
        }
    }
    Flush();
}

void GeometryPipeline::TransformVertices_TCL(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<true, true, true>(count, indexList);
}
void GeometryPipeline::TransformVertices_TC(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<true, true, false>(count, indexList);
}
void GeometryPipeline::TransformVertices_TL(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<true, false, true>(count, indexList);
}
void GeometryPipeline::TransformVertices_T(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<true, false, false>(count, indexList);
}
void GeometryPipeline::TransformVertices_CL(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<false, true, true>(count, indexList);
}
void GeometryPipeline::TransformVertices_C(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<false, true, false>(count, indexList);
}
void GeometryPipeline::TransformVertices_L(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<false, false, true>(count, indexList);
}
void GeometryPipeline::TransformVertices_Plain(int32_t count, const int32_t* indexList) {
    TransformVerticesOf<false, false, false>(count, indexList);
}

void TransformVertex_TCL(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<true, true, true>(**source, *out);
}
void TransformVertex_TC(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<true, true, false>(**source, *out);
}
void TransformVertex_TL(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<true, false, true>(**source, *out);
}
void TransformVertex_T(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<true, false, false>(**source, *out);
}
void TransformVertex_CL(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<false, true, true>(**source, *out);
}
void TransformVertex_C(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<false, true, false>(**source, *out);
}
void TransformVertex_L(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<false, false, true>(**source, *out);
}
void TransformVertex_Plain(const ListVertex* const* source, PipelineVertex* out) {
    TransformOne<false, false, false>(**source, *out);
}

PipelineVertex* GeometryPipeline::NewVertex() {
    if (vertexCount >= kBatchCapacity) return nullptr;
    return &vertices[vertexCount++];
}

int32_t GeometryPipeline::AddIndex(int32_t slot) {
    if (indexCount >= kBatchCapacity) return 0;
    indices[indexCount++] = slot;
    int32_t limit = 0;
    switch (primitiveType) {
        case 0: limit = 96; break;
        case 1: limit = 64; break;
        case 2: limit = 32; break;
        default: return 0;
    }
    if (indexCount < limit) return 0;
    Flush();
    return 1;
}

void GeometryPipeline::Flush() {
    switch (primitiveType) {
        case 0: FlushTriangles(); break;
        case 1: FlushLines(); break;
        case 2: FlushPoints(); break;
        default: break;
    }
}

void GeometryPipeline::ProjectVertices() {
    // Cleared only as far as the batch reaches.
    bool done[kBatchCapacity];
    std::fill_n(done, vertexCount, false);
    for (int32_t i = 0; i < indexCount; ++i) {
        const int32_t k = indices[i];
        if (k < 0 || k >= vertexCount || done[k]) continue;
        PipelineVertex& v = vertices[k];
        const int32_t g = FixedReciprocal(v.w);
        const int32_t x = FixedMul(v.x, g);
        const int32_t y = FixedMul(v.y, g);
        const int32_t z = FixedMul(v.z, g);
        v.x = WrapShiftRight(WrapAdd(viewportCentreX, WrapMul(x, viewportHalfWidth)), 12);
        v.y = WrapShiftRight(WrapAdd(viewportCentreY, WrapMul(WrapNeg(y), viewportHalfHeight)), 12);
        // Rounding puts vertices on the near or far plane a little beyond
        // it: their depth is held at the end of the range instead of
        // wrapping to the other.
        const int64_t depth = depthCentre + ((int64_t{z} * depthHalfRange) >> 16);
        v.z = static_cast<int32_t>(std::clamp<int64_t>(depth, 0, kFarthestDepth));
        done[k] = true;
    }
}

namespace {

bool Live(int32_t index, int32_t vertexCount) {
    return index >= 0 && index < vertexCount;
}

// The reciprocal of w that the projection and the span path take is valid
// only from 8 (1/8192) on: a primitive with a vertex nearer to w = 0 (which
// clipping can leave only inside a tiny volume about the eye) is dropped.
bool ProjectsExactly(const PipelineVertex& v) {
    return v.w >= GeometryPipeline::kMinimumW;
}

}  // namespace

void GeometryPipeline::FlushTriangles() {
    ClipTriangles();
    ProjectVertices();
    for (int32_t i = 0; i + 2 < indexCount; i += 3) {
        const int32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0) continue;
        if (!Live(ia, vertexCount) || !Live(ib, vertexCount) || !Live(ic, vertexCount)) continue;
        const PipelineVertex& a = vertices[ia];
        const PipelineVertex& b = vertices[ib];
        const PipelineVertex& c = vertices[ic];
        if (!ProjectsExactly(a) || !ProjectsExactly(b) || !ProjectsExactly(c)) continue;
        const int32_t orientation = WrapSub(WrapMul(WrapSub(c.y, b.y), WrapSub(a.x, b.x)),
                                            WrapMul(WrapSub(a.y, b.y), WrapSub(c.x, b.x)));
        if (orientation >= 1) {
            if (cullMode != 1) rasterizer->DrawTriangle(&a, &b, &c);
        } else {
            if (cullMode != 2) rasterizer->DrawTriangle(&c, &b, &a);
        }
    }
    vertexCount = 0;
    indexCount = 0;
}

void GeometryPipeline::FlushLines() {
    ClipLines();
    ProjectVertices();
    for (int32_t i = 0; i + 1 < indexCount; i += 2) {
        const int32_t ia = indices[i], ib = indices[i + 1];
        if (ia < 0) continue;
        if (!Live(ia, vertexCount) || !Live(ib, vertexCount)) continue;
        if (!ProjectsExactly(vertices[ia]) || !ProjectsExactly(vertices[ib])) continue;
        rasterizer->DrawLine(&vertices[ia], &vertices[ib]);
    }
    vertexCount = 0;
    indexCount = 0;
}

void GeometryPipeline::FlushPoints() {
    CullPoints();
    ProjectVertices();
    for (int32_t i = 0; i < indexCount; ++i) {
        const int32_t k = indices[i];
        if (!Live(k, vertexCount) || !ProjectsExactly(vertices[k])) continue;
        rasterizer->DrawPoint(&vertices[k]);
    }
    vertexCount = 0;
    indexCount = 0;
}
