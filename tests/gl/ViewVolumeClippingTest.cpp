#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "PipelineTestSupport.h"
#include "gl/FixedReciprocal.h"
#include "gl/GeometryPipeline.h"

namespace {

// A vertex in doubles: x, y, z, w and three varyings.
using Ref = std::array<double, 7>;

Ref ToRef(const PipelineVertex& v) {
    return {v.x / 65536.0, v.y / 65536.0, v.z / 65536.0, v.w / 65536.0,
            v.varyings[0] / 65536.0, v.varyings[1] / 65536.0, v.varyings[2] / 65536.0};
}

double Distance(const Ref& v, int plane) {
    const double c = v[plane / 2];
    return plane % 2 == 0 ? v[3] - c : v[3] + c;
}

Ref Lerp(const Ref& from, const Ref& to, double t) {
    Ref r;
    for (size_t k = 0; k < r.size(); ++k) r[k] = from[k] + t * (to[k] - from[k]);
    return r;
}

// The polygon clipper in double precision, by the same edge rules.
std::vector<Ref> ReferenceClip(std::vector<Ref> polygon) {
    for (int plane = 0; plane < 6; ++plane) {
        std::vector<Ref> out;
        for (size_t k = 0; k < polygon.size(); ++k) {
            const Ref& prev = polygon[k];
            const Ref& cur = polygon[(k + 1) % polygon.size()];
            const double dp = Distance(prev, plane), dc = Distance(cur, plane);
            if (dp >= 0) out.push_back(prev);
            if ((dp > 0 && dc <= 0) || (dp <= 0 && dc > 0)) {
                out.push_back(dc < 0 ? Lerp(cur, prev, dc / (dc - dp)) : Lerp(prev, cur, dp / (dp - dc)));
            }
        }
        if (out.size() < 3) return {};
        polygon = out;
    }
    return polygon;
}

class ClippingTest : public ::testing::Test {
protected:
    void SetUp() override { raster.varyings = 3; }

    void AddTriangle(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c) {
        for (const PipelineVertex* v : {&a, &b, &c}) {
            pipeline.indices[pipeline.indexCount++] = pipeline.vertexCount;
            pipeline.vertices[pipeline.vertexCount++] = *v;
        }
    }

    // The polygon the clipper left for the triangle at triple 0: the triple,
    // then the appended fan triangles in order.
    std::vector<Ref> ClippedPolygon() {
        std::vector<Ref> polygon;
        if (pipeline.indices[0] < 0) return polygon;
        for (int k = 0; k < 3; ++k) polygon.push_back(ToRef(pipeline.vertices[pipeline.indices[k]]));
        for (int32_t i = 3; i + 2 < pipeline.indexCount; i += 3) {
            EXPECT_EQ(pipeline.indices[i], pipeline.indices[0]) << "a fan around Q0";
            polygon.push_back(ToRef(pipeline.vertices[pipeline.indices[i + 2]]));
        }
        return polygon;
    }

    RecordingRasterizer raster;
    GeometryPipeline pipeline{&raster};
};

TEST_F(ClippingTest, TriangleAgainstEachPlaneMatchesTheReference) {
    for (int plane = 0; plane < 6; ++plane) {
        SCOPED_TRACE(testing::Message() << "plane " << plane);
        pipeline.vertexCount = pipeline.indexCount = 0;
        double outside[3] = {0.1, -0.2, 0.3};
        outside[plane / 2] = plane % 2 == 0 ? 1.75 : -1.75;
        const PipelineVertex a = ClipVertex(-0.25, -0.5, 0.0, 1.0, {0.0, 1.0, 0.25});
        const PipelineVertex b = ClipVertex(0.5, 0.25, -0.5, 1.0, {1.0, 0.0, 0.5});
        const PipelineVertex c = ClipVertex(outside[0], outside[1], outside[2], 1.0, {0.5, 0.5, 1.0});
        AddTriangle(a, b, c);
        const std::vector<Ref> expected = ReferenceClip({ToRef(a), ToRef(b), ToRef(c)});
        pipeline.ClipTriangles();
        ASSERT_EQ(expected.size(), 4u);
        EXPECT_EQ(pipeline.vertexCount, 5);
        EXPECT_EQ(pipeline.indexCount, 6);
        const std::vector<Ref> got = ClippedPolygon();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            for (size_t k = 0; k < 7; ++k) EXPECT_NEAR(got[i][k], expected[i][k], 1e-3) << i << "," << k;
            for (int p = 0; p < 6; ++p) EXPECT_GE(Distance(got[i], p), -1e-3);
        }
    }
}

TEST_F(ClippingTest, TriangleCutByManyPlanesMatchesTheReference) {
    const PipelineVertex a = ClipVertex(-2.0, -1.5, -1.5, 1.0, {0.0, 1.0, 0.25});
    const PipelineVertex b = ClipVertex(2.0, -1.5, 0.0, 1.0, {1.0, 0.0, 0.5});
    const PipelineVertex c = ClipVertex(0.0, 2.0, 1.5, 1.0, {0.5, 0.5, 1.0});
    AddTriangle(a, b, c);
    const std::vector<Ref> expected = ReferenceClip({ToRef(a), ToRef(b), ToRef(c)});
    pipeline.ClipTriangles();
    const std::vector<Ref> got = ClippedPolygon();
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GE(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i) {
        for (size_t k = 0; k < 7; ++k) EXPECT_NEAR(got[i][k], expected[i][k], 2e-3) << i << "," << k;
    }
}

TEST_F(ClippingTest, TinyCrossingsStayOnTheEdge) {
    // The distances to x = w differ by 3 (below the reciprocal's accurate
    // range): the cut point still lies between the two ends.
    pipeline.vertices[0] = ClipVertex(0, 0, 0, 1);
    pipeline.vertices[0].x = 0x10000 - 1;  // distance 1
    pipeline.vertices[1] = ClipVertex(0, 0, 0, 1);
    pipeline.vertices[1].x = 0x10000 + 2;  // distance -2
    pipeline.vertexCount = 2;
    pipeline.indices[0] = 0;
    pipeline.indices[1] = 1;
    pipeline.indexCount = 2;
    pipeline.ClipLines();
    ASSERT_GE(pipeline.indices[1], 2);
    const int32_t x = pipeline.vertices[pipeline.indices[1]].x;
    EXPECT_GE(x, 0x10000 - 1);
    EXPECT_LE(x, 0x10000 + 2);
}

TEST_F(ClippingTest, CrossingParameterKeepsTheReciprocalsRounding) {
    // An edge from distance 0x8001 inside x = w to a vertex on the plane:
    // t = d1 * r >> 8 with r the seeded reciprocal of 0x8001 (0x1FFFD, a
    // little above the exact value) comes out a little above 1.0, and the
    // new vertex follows it.
    PipelineVertex inside = ClipVertex(0, 0, 0, 1);
    inside.x = 0x10000 - 0x8001;
    PipelineVertex onPlane = ClipVertex(0, 0, 0, 16);
    onPlane.x = 0x100000;
    AddTriangle(inside, onPlane, ClipVertex(2, 0.5, 0, 1));
    pipeline.ClipTriangles();
    const int64_t t = (int64_t{0x8001} * FixedReciprocal(0x8001)) >> 8;
    ASSERT_EQ(t, 0x100007F);
    ASSERT_EQ(pipeline.indices[0], 0);
    ASSERT_EQ(pipeline.indices[1], 3);
    const PipelineVertex& cut = pipeline.vertices[3];
    EXPECT_EQ(cut.x, inside.x + static_cast<int32_t>((t * (onPlane.x - inside.x)) >> 24));
    EXPECT_EQ(cut.w, inside.w + static_cast<int32_t>((t * (onPlane.w - inside.w)) >> 24));
    EXPECT_EQ(cut.x, 0x100007);
}

TEST_F(ClippingTest, DropsTrianglesWhollyOutsideAndLeavesInsideBatchesAlone) {
    const PipelineVertex in0 = ClipVertex(0, 0, 0, 1), in1 = ClipVertex(0.5, 0, 0, 1), in2 = ClipVertex(0, 0.5, 0, 1);
    AddTriangle(in0, in1, in2);
    pipeline.ClipTriangles();
    EXPECT_EQ(pipeline.indexCount, 3);
    EXPECT_EQ(pipeline.vertexCount, 3);
    EXPECT_EQ(pipeline.indices[0], 0);
    EXPECT_EQ(pipeline.indices[2], 2);

    AddTriangle(ClipVertex(0, 2, 0, 1), ClipVertex(0.5, 2, 0, 1), ClipVertex(0, 2.5, 0, 1));
    pipeline.ClipTriangles();
    EXPECT_EQ(pipeline.indexCount, 6);
    EXPECT_EQ(pipeline.vertexCount, 6);
    EXPECT_EQ(pipeline.indices[0], 0) << "the inside triangle is kept";
    for (int i = 3; i < 6; ++i) EXPECT_EQ(pipeline.indices[i], -1);
}

TEST_F(ClippingTest, FanStopsWhenTheIndexArrayIsFull) {
    // The triangle would need one appended triangle; the array has room for
    // none, so the triple keeps (Q0, Q1, Q2) and nothing is written past it.
    pipeline.indexCount = GeometryPipeline::kBatchCapacity - 3;
    for (int i = 0; i < pipeline.indexCount; ++i) pipeline.indices[i] = -1;
    const int32_t base = pipeline.indexCount;
    pipeline.vertices[0] = ClipVertex(0, 0, 0, 1);
    pipeline.vertices[1] = ClipVertex(0.5, 0, 0, 1);
    pipeline.vertices[2] = ClipVertex(1.5, 0.5, 0, 1);
    pipeline.vertexCount = 3;
    for (int k = 0; k < 3; ++k) pipeline.indices[base + k] = k;
    pipeline.indexCount = GeometryPipeline::kBatchCapacity;
    pipeline.ClipTriangles();
    EXPECT_EQ(pipeline.indexCount, GeometryPipeline::kBatchCapacity);
    EXPECT_GE(pipeline.indices[base], 0);
}

TEST_F(ClippingTest, LinesAreCutParametrically) {
    pipeline.vertices[0] = ClipVertex(-2, 0, 0, 1, {0.0, 4.0, 0.0});
    pipeline.vertices[1] = ClipVertex(2, 0, 0, 1, {1.0, 0.0, 0.0});
    pipeline.vertexCount = 2;
    pipeline.indices[0] = 0;
    pipeline.indices[1] = 1;
    pipeline.indexCount = 2;
    pipeline.ClipLines();
    ASSERT_EQ(pipeline.vertexCount, 4);
    const Ref first = ToRef(pipeline.vertices[pipeline.indices[0]]);
    const Ref second = ToRef(pipeline.vertices[pipeline.indices[1]]);
    EXPECT_NEAR(first[0], -1.0, 1e-3);
    EXPECT_NEAR(second[0], 1.0, 1e-3);
    EXPECT_NEAR(first[4], 0.25, 1e-3);
    EXPECT_NEAR(first[5], 3.0, 1e-3);
    EXPECT_NEAR(second[4], 0.75, 1e-3);

    const struct {
        PipelineVertex a, b;
        bool kept;
    } cases[] = {
        {ClipVertex(1.5, 0, 0, 1), ClipVertex(2, 0.5, 0, 1), false},    // both beyond x = w
        {ClipVertex(-2, 2, 0, 1), ClipVertex(2, -2, 0, 1), true},        // through the centre
        {ClipVertex(-1.5, 0.5, 0, 1), ClipVertex(0.5, 2.5, 0, 1), false},  // cuts meet: t0 + t1 >= 1
        {ClipVertex(0, 0, 0, 1), ClipVertex(0.5, 0.5, 0, 1), true},      // inside
    };
    for (const auto& c : cases) {
        pipeline.vertices[0] = c.a;
        pipeline.vertices[1] = c.b;
        pipeline.vertexCount = 2;
        pipeline.indices[0] = 0;
        pipeline.indices[1] = 1;
        pipeline.indexCount = 2;
        pipeline.ClipLines();
        EXPECT_EQ(pipeline.indices[0] >= 0, c.kept);
        EXPECT_EQ(pipeline.indices[1] >= 0, c.kept);
    }
}

TEST_F(ClippingTest, PointsOutsideAreDroppedAndPointsOnAPlaneStay) {
    pipeline.vertices[0] = ClipVertex(1, 0, 0, 1);      // on x = w
    pipeline.vertices[1] = ClipVertex(0, -1.25, 0, 1);  // below
    pipeline.vertices[2] = ClipVertex(0, 0, -1, 1);     // on z = -w
    pipeline.vertexCount = 3;
    for (int i = 0; i < 3; ++i) pipeline.indices[i] = i;
    pipeline.indexCount = 3;
    pipeline.primitiveType = 2;
    pipeline.Flush();
    ASSERT_EQ(raster.points.size(), 2u);
    EXPECT_EQ(raster.points[0].x, 0);  // projected to the left edge of a zero viewport
    EXPECT_EQ(ClipOutcode(ClipVertex(1, 1, 1, 1)), 0);
    EXPECT_EQ(ClipOutcode(ClipVertex(2, -2, 2, 1)), 1 | 8 | 16);
    EXPECT_EQ(ClipOutcode(ClipVertex(-2, 2, -2, 1)), 2 | 4 | 32);
}

TEST_F(ClippingTest, ClippedTrianglesReachTheRasterizerInsideTheViewport) {
    pipeline.SetViewport(0, 0, 320, 240);
    pipeline.SetCullMode(0);
    pipeline.primitiveType = 0;
    AddTriangle(ClipVertex(-2.0, -1.5, -1.5, 1.0), ClipVertex(2.0, -1.5, 0.0, 1.0), ClipVertex(0.0, 2.0, 1.5, 1.0));
    pipeline.Flush();
    ASSERT_GE(raster.triangles.size(), 3u);
    for (const auto& t : raster.triangles) {
        EXPECT_GE(Orientation(t[0], t[1], t[2]), 0);
        for (const PipelineVertex& v : t) {
            EXPECT_GE(v.x, -2);
            EXPECT_LE(v.x, 320 * 16 + 2);
            EXPECT_GE(v.y, -2);
            EXPECT_LE(v.y, 240 * 16 + 2);
        }
    }
}

}  // namespace

namespace {

// Vertices lying on planes are kept and copied at the crossings beside
// them, so a polygon can grow by two a plane: every triangle whose vertex
// components lie in {-1, 0, 1} clips without writing past its buffers (the
// address sanitizer watches), into a fan of non-negative indices.
TEST_F(ClippingTest, VerticesOnPlanesNeverOverrunThePolygon) {
    std::vector<PipelineVertex> corners;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                for (int w = -1; w <= 1; ++w) corners.push_back(ClipVertex(x, y, z, w));
    int32_t largest = 0;
    for (size_t a = 0; a < corners.size(); ++a) {
        for (size_t b = 0; b < corners.size(); ++b) {
            for (size_t c = 0; c < corners.size(); c += 2) {
                pipeline.vertexCount = 0;
                pipeline.indexCount = 0;
                AddTriangle(corners[a], corners[b], corners[c]);
                pipeline.ClipTriangles();
                ASSERT_EQ(pipeline.indexCount % 3, 0);
                for (int32_t i = 0; i < pipeline.indexCount; ++i) ASSERT_LT(pipeline.indices[i], pipeline.vertexCount);
                largest = std::max(largest, pipeline.indexCount / 3 + 2);
            }
        }
    }
    EXPECT_GT(largest, 13);  // more than the 13 a triangle was once thought to reach
}

TEST_F(ClippingTest, DistancesAndCutsDoNotWrapIn32Bits) {
    // x = -32767.0 at w = 1.0: outside the left plane only.
    EXPECT_EQ(ClipOutcode(ClipVertex(-32767, 0, 0, 1)), 2);
    EXPECT_EQ(ClipOutcode(ClipVertex(32767, 0, 0, 1)), 1);
    // Halfway between x = -30000.0 and x = +30000.0 is 0.
    pipeline.vertices[0] = ClipVertex(-30000, 0, 0, 1);
    pipeline.vertices[1] = ClipVertex(30000, 0, 0, 1);
    pipeline.vertexCount = 2;
    const int32_t made = pipeline.InterpolateVertex(0x800000, 0, 1);
    ASSERT_EQ(made, 2);
    EXPECT_EQ(pipeline.vertices[2].x, 0);
    EXPECT_EQ(pipeline.vertices[2].w, 0x10000);
}

// Indices 0, 1, 2, 3: the fan of the clipped triangle goes after the whole
// triangle, and the lone fourth index is dropped.
TEST_F(ClippingTest, FansStartOnATriangleBoundary) {
    AddTriangle(ClipVertex(0, 0, 0, 1), ClipVertex(0.5, 0, 0, 1), ClipVertex(1.5, 0.5, 0, 1));
    pipeline.indices[pipeline.indexCount++] = 0;
    pipeline.ClipTriangles();
    ASSERT_EQ(pipeline.indexCount, 6);
    EXPECT_EQ(pipeline.indices[3], pipeline.indices[0]);
    EXPECT_EQ(ClippedPolygon().size(), 4u);
}

}  // namespace
