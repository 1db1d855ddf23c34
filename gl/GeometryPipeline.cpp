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

// -w <= c <= w for a w of at least kMinimumW: c + w then lies in [0, 2w].
// The unsigned 32-bit sum keeps exactly these values at most 2w (which fits,
// as w < 2^31): a sum above 2w is below 2^31 + w and does not wrap, a
// negative one wraps to 2^32 + w - 2^31 or more, which is above 2w.
constexpr bool WithinW(int32_t c, int32_t w) {
    return static_cast<uint32_t>(c) + static_cast<uint32_t>(w) <= 2u * static_cast<uint32_t>(w);
}

// Expanded in place in the vertex stages: every vertex of every draw.
// Returns whether the vertex lies inside the view volume and projects
// exactly (w >= kMinimumW), that is whether a batch of such vertices needs
// no clipping.
template <bool Texture, bool Colour, bool Light>
[[gnu::always_inline]] inline bool TransformOne(const ListVertex& s, PipelineVertex& v) {
    const RenderContext& rc = g_renderContext;
    const FixedMatrix& m = rc.combined;
    const int32_t x = FixedDot4(m[0], s.x, m[1], s.y, m[2], s.z, m[3], kFixedOne);
    const int32_t y = FixedDot4(m[4], s.x, m[5], s.y, m[6], s.z, m[7], kFixedOne);
    const int32_t z = FixedDot4(m[8], s.x, m[9], s.y, m[10], s.z, m[11], kFixedOne);
    const int32_t w = FixedDot4(m[12], s.x, m[13], s.y, m[14], s.z, m[15], kFixedOne);
    v.x = x;
    v.y = y;
    v.z = z;
    v.w = w;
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
    return w >= GeometryPipeline::kMinimumW && WithinW(x, w) && WithinW(y, w) && WithinW(z, w);
}

}  // namespace

template <bool Texture, bool Colour, bool Light>
void GeometryPipeline::TransformVerticesOf(int32_t count, const int32_t* indexList) {
    // 16 entries {tag, slot} by the low four bits of the index; an entry
    // whose bit in `used` is clear is empty (tag -1).
    int32_t tags[16];
    int32_t slots[16];
    uint32_t used = 0;
    int32_t made = 0;
    // A batch begun here holds vertex n in slot n (n counts the vertices
    // made), each named by the index added right after it: only whether
    // every vertex lies inside the view volume, with a w that projects
    // exactly, is left to find out.
    bool allInside = vertexCount == 0 && indexCount == 0;
    BeginVertices();
    const char* const source = static_cast<const char*>(attributeArrays[0].pointer);
    const int64_t stride = attributeArrays[0].stride;
    const int32_t limit = BatchLimit();  // the primitive type of this draw
    for (int32_t i = 0; i < count; ++i) {
        const int32_t e = indexList[i];
        const int32_t entry = e & 15;
        if (((used >> entry) & 1u) == 0 || tags[entry] != e) {
            PipelineVertex* v = NewVertex();
            if (v == nullptr) continue;  // the batch is full: the index is dropped
            const auto* vertex = reinterpret_cast<const ListVertex*>(source + e * stride);
            const bool inside = TransformOne<Texture, Colour, Light>(*vertex, *v);
            allInside = allInside && inside;
            tags[entry] = e;
            slots[entry] = made;
            used |= 1u << entry;
            ++made;
        }
        if (AppendIndex(slots[entry], limit)) {
            FlushBatch(allInside ? BatchState::MadeInside : BatchState::Unknown);
            used = 0;
            made = 0;
            allInside = true;  // the flush leaves the batch empty
        }
    }
    FlushBatch(allInside ? BatchState::MadeInside : BatchState::Unknown);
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

void GeometryPipeline::FlushBatch(BatchState state) {
    switch (primitiveType) {
        case 0: FlushTriangles(state); break;
        case 1: FlushLines(state); break;
        case 2: FlushPoints(state); break;
        default: break;
    }
}

class GeometryPipeline::Projection {
public:
    explicit Projection(const GeometryPipeline& p)
        : centreX_(p.viewportCentreX),
          centreY_(p.viewportCentreY),
          halfWidth_(p.viewportHalfWidth),
          halfHeight_(p.viewportHalfHeight),
          depthCentre_(p.depthCentre),
          depthHalfRange_(p.depthHalfRange),
          lastW_(p.lastW_),
          lastReciprocalW_(p.lastReciprocalW_) {}

    // x, y to 28.4 screen positions, z to the depth value; w stays.
    void Apply(PipelineVertex& v) {
        if (v.w != lastW_) {
            lastW_ = v.w;
            lastReciprocalW_ = FixedReciprocal(v.w);
        }
        const int32_t g = lastReciprocalW_;
        const int32_t x = FixedMul(v.x, g);
        const int32_t y = FixedMul(v.y, g);
        const int32_t z = FixedMul(v.z, g);
        v.x = WrapShiftRight(WrapAdd(centreX_, WrapMul(x, halfWidth_)), 12);
        v.y = WrapShiftRight(WrapAdd(centreY_, WrapMul(WrapNeg(y), halfHeight_)), 12);
        // Rounding puts vertices on the near or far plane a little beyond
        // it: their depth is held at the end of the range instead of
        // wrapping to the other.
        const int64_t depth = depthCentre_ + ((int64_t{z} * depthHalfRange_) >> 16);
        v.z = static_cast<int32_t>(std::clamp<int64_t>(depth, 0, kFarthestDepth));
    }

    // Keeps the last reciprocal for the next pass.
    void Finish(GeometryPipeline& p) const {
        p.lastW_ = lastW_;
        p.lastReciprocalW_ = lastReciprocalW_;
    }

private:
    const int32_t centreX_, centreY_, halfWidth_, halfHeight_, depthCentre_, depthHalfRange_;
    int32_t lastW_;
    int32_t lastReciprocalW_;
};

void GeometryPipeline::ProjectVertices() {
    if (++projectionPass_ == 0) {
        std::fill_n(projectedIn_, kBatchCapacity, 0u);
        projectionPass_ = 1;
    }
    Projection projection(*this);
    for (int32_t i = 0; i < indexCount; ++i) {
        const int32_t k = indices[i];
        if (k < 0 || k >= vertexCount || projectedIn_[k] == projectionPass_) continue;
        projection.Apply(vertices[k]);
        projectedIn_[k] = projectionPass_;
    }
    projection.Finish(*this);
}

// Expanded in place in the flushes: a stage's batch of one triangle is the
// common case, for which a call would cost as much as the loop.
[[gnu::always_inline]] inline void GeometryPipeline::ProjectEveryVertex() {
    Projection projection(*this);
    for (int32_t k = 0; k < vertexCount; ++k) projection.Apply(vertices[k]);
    projection.Finish(*this);
}

inline void GeometryPipeline::HandOverTriangle(const PipelineVertex& a, const PipelineVertex& b,
                                               const PipelineVertex& c) {
    const int32_t orientation =
        WrapSub(WrapMul(WrapSub(c.y, b.y), WrapSub(a.x, b.x)), WrapMul(WrapSub(a.y, b.y), WrapSub(c.x, b.x)));
    if (orientation >= 1) {
        if (cullMode != 1) rasterizer->DrawTriangle(&a, &b, &c);
    } else {
        if (cullMode != 2) rasterizer->DrawTriangle(&c, &b, &a);
    }
}

void GeometryPipeline::FlushTriangles() {
    FlushTriangles(BatchState::Unknown);
}

void GeometryPipeline::FlushTriangles(BatchState state) {
    if (state == BatchState::MadeInside) {
        // Clipping would find outcode 0 and change nothing; every index
        // names a vertex of the batch, and every w projects exactly.
        ProjectEveryVertex();
        for (int32_t i = 0; i + 2 < indexCount; i += 3) {
            HandOverTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
        }
    } else {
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
            HandOverTriangle(a, b, c);
        }
    }
    vertexCount = 0;
    indexCount = 0;
}

void GeometryPipeline::ClipAndProject(BatchState state, void (GeometryPipeline::*clip)()) {
    if (state == BatchState::MadeInside) {
        ProjectEveryVertex();  // the clipper would find outcode 0 and change nothing
    } else {
        (this->*clip)();
        ProjectVertices();
    }
}

void GeometryPipeline::FlushLines() {
    FlushLines(BatchState::Unknown);
}

void GeometryPipeline::FlushLines(BatchState state) {
    ClipAndProject(state, &GeometryPipeline::ClipLines);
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
    FlushPoints(BatchState::Unknown);
}

void GeometryPipeline::FlushPoints(BatchState state) {
    ClipAndProject(state, &GeometryPipeline::CullPoints);
    for (int32_t i = 0; i < indexCount; ++i) {
        const int32_t k = indices[i];
        if (!Live(k, vertexCount) || !ProjectsExactly(vertices[k])) continue;
        rasterizer->DrawPoint(&vertices[k]);
    }
    vertexCount = 0;
    indexCount = 0;
}
