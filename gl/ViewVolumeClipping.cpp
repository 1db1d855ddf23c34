// Clipping of a pipeline batch in homogeneous clip space against the view
// volume -w <= x, y, z <= w: triangles polygon-wise (re-emitted as fans),
// lines parametrically, points by dropping those outside.
#include <algorithm>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/GeometryPipeline.h"
#include "gl/Rasterizer.h"
#include "gl/WrappingMath.h"

namespace {

constexpr int32_t kOne824 = 0x1000000;

// The six planes of the view volume, in the order of the outcode bits.
enum class ClipPlane { Right, Left, Top, Bottom, Far, Near };
constexpr ClipPlane kClipPlanes[] = {ClipPlane::Right, ClipPlane::Left, ClipPlane::Top,
                                     ClipPlane::Bottom, ClipPlane::Far, ClipPlane::Near};

constexpr int32_t OutcodeBit(ClipPlane plane) {
    return 1 << static_cast<int>(plane);
}

// Signed distance of v to the plane, in 64 bits so that no sum wraps:
// w - x, w + x, w - y, w + y, w - z, w + z.
int64_t PlaneDistance(const PipelineVertex& v, ClipPlane plane) {
    switch (plane) {
        case ClipPlane::Right: return int64_t{v.w} - v.x;
        case ClipPlane::Left: return int64_t{v.w} + v.x;
        case ClipPlane::Top: return int64_t{v.w} - v.y;
        case ClipPlane::Bottom: return int64_t{v.w} + v.y;
        case ClipPlane::Far: return int64_t{v.w} - v.z;
        case ClipPlane::Near: return int64_t{v.w} + v.z;
    }
    return 0;
}

// d1 / (d1 - d2) in 8.24 through the 16.16 reciprocal of d1 - d2 (the two
// lie on either side of the plane). A difference beyond 32 bits is halved
// with both distances until it fits, which keeps the quotient. The seeded
// reciprocal loses its accuracy for differences below 8 (1/8192), so there
// the result is kept within the edge, 0 to 1.0.
int32_t CrossingParameter(int64_t d1, int64_t d2) {
    while (d1 - d2 > INT32_MAX || d1 - d2 < INT32_MIN) {
        d1 >>= 1;
        d2 >>= 1;
    }
    const int32_t difference = static_cast<int32_t>(d1 - d2);
    const int64_t t = (d1 * FixedReciprocal(difference)) >> 8;
    if (difference > -8 && difference < 8) return static_cast<int32_t>(std::clamp<int64_t>(t, 0, kOne824));
    return LowWord(t);
}

}  // namespace

int32_t ClipOutcode(const PipelineVertex& v) {
    const int64_t x = v.x, y = v.y, z = v.z, w = v.w;
    return (w - x < 0 ? OutcodeBit(ClipPlane::Right) : 0) | (w + x < 0 ? OutcodeBit(ClipPlane::Left) : 0) |
           (w - y < 0 ? OutcodeBit(ClipPlane::Top) : 0) | (w + y < 0 ? OutcodeBit(ClipPlane::Bottom) : 0) |
           (w - z < 0 ? OutcodeBit(ClipPlane::Far) : 0) | (w + z < 0 ? OutcodeBit(ClipPlane::Near) : 0);
}

namespace {

// Outcode 0: -w <= x, y, z <= w (in 64 bits), that is none of the six sums
// w - x, w + x, ... is negative. Every vertex of every batch passes this
// test; only vertices outside get their outcode.
bool InsideViewVolume(const PipelineVertex& v) {
    const int64_t x = v.x, y = v.y, z = v.z, w = v.w;
    return ((w - x) | (w + x) | (w - y) | (w + y) | (w - z) | (w + z)) >= 0;
}

}  // namespace

int32_t GeometryPipeline::BatchOutcode() const {
    int32_t code = 0;
    for (int32_t i = 0; i < vertexCount; ++i) {
        if (!InsideViewVolume(vertices[i])) code |= ClipOutcode(vertices[i]);
    }
    return code;
}

int32_t GeometryPipeline::InterpolateVertex(int32_t t, int32_t from, int32_t to) {
    if (vertexCount >= kBatchCapacity) return -1;
    const int32_t varyingCount = std::clamp(rasterizer->GetVaryingCount(), 0, 8);
    const PipelineVertex a = vertices[from];
    const PipelineVertex b = vertices[to];
    PipelineVertex& out = vertices[vertexCount];
    // The difference in 64 bits: a new vertex lies between its two ends
    // however far apart they are.
    const auto lerp = [t](int32_t p, int32_t q) {
        return LowWord(p + ((int64_t{t} * (int64_t{q} - p)) >> 24));
    };
    out.x = lerp(a.x, b.x);
    out.y = lerp(a.y, b.y);
    out.z = lerp(a.z, b.z);
    out.w = lerp(a.w, b.w);
    for (int32_t k = 0; k < varyingCount; ++k) out.varyings[k] = lerp(a.varyings[k], b.varyings[k]);
    for (int32_t k = varyingCount; k < 8; ++k) out.varyings[k] = 0;
    return vertexCount++;
}

namespace {

// A triangle cut by the planes: a vertex lying on a plane is kept and also
// copied at the crossings on both sides of it, so a plane can add two
// vertices; beyond the buffer the polygon is dropped.
constexpr int32_t kMaxClipPolygon = 3 + 2 * 6;

struct ClipPolygon {
    int32_t count = 0;
    int32_t vertex[kMaxClipPolygon];
};

// Cuts the polygon `in` by one plane into `out`; false when the polygon
// vanishes (fewer than 3 vertices) or does not fit.
bool ClipPolygonToPlane(GeometryPipeline& pipeline, const ClipPolygon& in, ClipPlane plane, ClipPolygon& out) {
    const PipelineVertex* vertices = pipeline.vertices;
    out.count = 0;
    for (int32_t k = 0; k < in.count; ++k) {
        const int32_t prev = in.vertex[k];
        const int32_t cur = in.vertex[k + 1 == in.count ? 0 : k + 1];
        const int64_t dp = PlaneDistance(vertices[prev], plane);
        const int64_t dc = PlaneDistance(vertices[cur], plane);
        const bool crosses = (dp > 0 && dc <= 0) || (dp <= 0 && dc > 0);
        if (out.count + (dp >= 0) + crosses > kMaxClipPolygon) return false;
        if (dp >= 0) out.vertex[out.count++] = prev;
        if (crosses) {
            const int32_t made = dc < 0 ? pipeline.InterpolateVertex(CrossingParameter(dc, dp), cur, prev)
                                        : pipeline.InterpolateVertex(CrossingParameter(dp, dc), prev, cur);
            if (made < 0) return false;  // no room for the new vertex
            out.vertex[out.count++] = made;
        }
    }
    return out.count >= 3;
}

}  // namespace

void GeometryPipeline::ClipTriangles() {
    const int32_t outcode = BatchOutcode();
    if (outcode == 0) return;
    // The fans go after the last whole triangle; a partial one is dropped.
    const int32_t triangleEnd = indexCount - indexCount % 3;
    indexCount = triangleEnd;
    for (int32_t i = 0; i < triangleEnd; i += 3) {
        ClipPolygon polygons[2];
        ClipPolygon* in = &polygons[0];
        ClipPolygon* out = &polygons[1];
        in->vertex[0] = indices[i];
        in->vertex[1] = indices[i + 1];
        in->vertex[2] = indices[i + 2];
        in->count = 3;
        indices[i] = indices[i + 1] = indices[i + 2] = -1;
        if (in->vertex[0] < 0 || in->vertex[1] < 0 || in->vertex[2] < 0) continue;
        bool dropped = false;
        for (ClipPlane plane : kClipPlanes) {
            if ((outcode & OutcodeBit(plane)) == 0) continue;
            if (!ClipPolygonToPlane(*this, *in, plane, *out)) {
                dropped = true;
                break;
            }
            std::swap(in, out);
        }
        if (dropped) continue;
        indices[i] = in->vertex[0];
        indices[i + 1] = in->vertex[1];
        indices[i + 2] = in->vertex[2];
        // The rest of the fan, while the index array has room for it.
        for (int32_t k = 3; k < in->count && indexCount + 3 <= kBatchCapacity; ++k) {
            indices[indexCount++] = in->vertex[0];
            indices[indexCount++] = in->vertex[k - 1];
            indices[indexCount++] = in->vertex[k];
        }
    }
}

void GeometryPipeline::ClipLines() {
    const int32_t outcode = BatchOutcode();
    if (outcode == 0) return;
    const int32_t lineEnd = indexCount - indexCount % 2;
    for (int32_t i = 0; i < lineEnd; i += 2) {
        const int32_t a = indices[i];
        const int32_t b = indices[i + 1];
        indices[i] = indices[i + 1] = -1;
        if (a < 0 || b < 0) continue;
        int32_t t0 = 0;
        int32_t t1 = 0;
        bool dropped = false;
        for (ClipPlane plane : kClipPlanes) {
            if ((outcode & OutcodeBit(plane)) == 0) continue;
            const int64_t da = PlaneDistance(vertices[a], plane);
            const int64_t db = PlaneDistance(vertices[b], plane);
            if (da < 0 && db < 0) {
                dropped = true;
                break;
            }
            if (da < 0) t0 = std::max(t0, CrossingParameter(da, db));
            if (db < 0) t1 = std::max(t1, CrossingParameter(db, da));
            if (int64_t{t0} + t1 >= kOne824) {
                dropped = true;
                break;
            }
        }
        if (dropped) continue;
        int32_t first = a;
        int32_t second = b;
        if (ClipOutcode(vertices[a]) != 0) first = InterpolateVertex(t0, a, b);
        if (ClipOutcode(vertices[b]) != 0) second = InterpolateVertex(t1, b, a);
        if (first < 0 || second < 0) continue;  // no room for the cut ends
        indices[i] = first;
        indices[i + 1] = second;
    }
}

void GeometryPipeline::CullPoints() {
    if (BatchOutcode() == 0) return;
    for (int32_t i = 0; i < indexCount; ++i) {
        const int32_t k = indices[i];
        if (k >= 0 && ClipOutcode(vertices[k]) != 0) indices[i] = -1;
    }
}
