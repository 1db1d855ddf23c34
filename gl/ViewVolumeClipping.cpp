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

// Signed distance of v to plane p (0 .. 5 in the order of the outcode bits).
int32_t PlaneDistance(const PipelineVertex& v, int plane) {
    switch (plane) {
        case 0: return WrapSub(v.w, v.x);
        case 1: return WrapAdd(v.w, v.x);
        case 2: return WrapSub(v.w, v.y);
        case 3: return WrapAdd(v.w, v.y);
        case 4: return WrapSub(v.w, v.z);
        default: return WrapAdd(v.w, v.z);
    }
}

// d1 / (d1 - d2) in 8.24 through the 16.16 reciprocal of d1 - d2. The seeded
// reciprocal loses its accuracy for differences below 8 (1/8192), so there
// the result is kept within the edge, 0 to 1.0.
int32_t CrossingParameter(int32_t d1, int32_t d2) {
    const int32_t difference = WrapSub(d1, d2);
    const int64_t t = (int64_t{d1} * FixedReciprocal(difference)) >> 8;
    if (difference > -8 && difference < 8) return static_cast<int32_t>(std::clamp<int64_t>(t, 0, kOne824));
    return LowWord(t);
}

}  // namespace

int32_t ClipOutcode(const PipelineVertex& v) {
    int32_t code = 0;
    for (int plane = 0; plane < 6; ++plane) {
        if (PlaneDistance(v, plane) < 0) code |= 1 << plane;
    }
    return code;
}

int32_t GeometryPipeline::BatchOutcode() const {
    int32_t code = 0;
    for (int32_t i = 0; i < vertexCount; ++i) code |= ClipOutcode(vertices[i]);
    return code;
}

int32_t GeometryPipeline::InterpolateVertex(int32_t t, int32_t from, int32_t to) {
    if (vertexCount >= kBatchCapacity) return -1;
    const int32_t varyingCount = std::clamp(rasterizer->GetVaryingCount(), 0, 8);
    const PipelineVertex a = vertices[from];
    const PipelineVertex b = vertices[to];
    PipelineVertex& out = vertices[vertexCount];
    const auto lerp = [t](int32_t p, int32_t q) {
        return WrapAdd(p, static_cast<int32_t>((int64_t{t} * WrapSub(q, p)) >> 24));
    };
    out.x = lerp(a.x, b.x);
    out.y = lerp(a.y, b.y);
    out.z = lerp(a.z, b.z);
    out.w = lerp(a.w, b.w);
    for (int32_t k = 0; k < varyingCount; ++k) out.varyings[k] = lerp(a.varyings[k], b.varyings[k]);
    for (int32_t k = varyingCount; k < 8; ++k) out.varyings[k] = 0;
    return vertexCount++;
}

void GeometryPipeline::ClipTriangles() {
    const int32_t outcode = BatchOutcode();
    if (outcode == 0) return;
    const int32_t triangleEnd = indexCount - indexCount % 3;
    for (int32_t i = 0; i < triangleEnd; i += 3) {
        // A triangle gains at most one vertex per plane: 9 at most.
        int32_t polygons[2][13];
        int32_t* in = polygons[0];
        int32_t* out = polygons[1];
        in[0] = indices[i];
        in[1] = indices[i + 1];
        in[2] = indices[i + 2];
        int32_t n = 3;
        indices[i] = indices[i + 1] = indices[i + 2] = -1;
        if (in[0] < 0 || in[1] < 0 || in[2] < 0) continue;
        bool dropped = false;
        for (int plane = 0; plane < 6 && !dropped; ++plane) {
            if ((outcode & (1 << plane)) == 0) continue;
            in[n] = in[0];
            int32_t m = 0;
            for (int32_t k = 0; k < n; ++k) {
                const int32_t prev = in[k];
                const int32_t cur = in[k + 1];
                const int32_t dp = PlaneDistance(vertices[prev], plane);
                const int32_t dc = PlaneDistance(vertices[cur], plane);
                if (dp >= 0) out[m++] = prev;
                if ((dp > 0 && dc <= 0) || (dp <= 0 && dc > 0)) {
                    const int32_t made = dc < 0 ? InterpolateVertex(CrossingParameter(dc, dp), cur, prev)
                                                : InterpolateVertex(CrossingParameter(dp, dc), prev, cur);
                    if (made < 0) {  // no room for the new vertex: the triangle goes
                        dropped = true;
                        break;
                    }
                    out[m++] = made;
                }
            }
            if (dropped || m < 3) {
                dropped = true;
                break;
            }
            std::swap(in, out);
            n = m;
        }
        if (dropped) continue;
        indices[i] = in[0];
        indices[i + 1] = in[1];
        indices[i + 2] = in[2];
        // The rest of the fan, while the index array has room for it.
        for (int32_t k = 3; k < n && indexCount + 3 <= kBatchCapacity; ++k) {
            indices[indexCount++] = in[0];
            indices[indexCount++] = in[k - 1];
            indices[indexCount++] = in[k];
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
        for (int plane = 0; plane < 6; ++plane) {
            if ((outcode & (1 << plane)) == 0) continue;
            const int32_t da = PlaneDistance(vertices[a], plane);
            const int32_t db = PlaneDistance(vertices[b], plane);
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
