/*
 * Drives GeometryPipeline into a RecordingRasterizer. Vertex stages read source ListVertex records
 * through the attribute array, transform them by the combined matrix of the global render context,
 * and write only the varyings their format carries. AddIndex batches indices per primitive type;
 * Flush projects, culls and hands the primitives on, then empties the batch. Projection maps clip
 * space onto the 320 × 240 viewport in sixteenths of a pixel with y turned downward, and maps
 * depth onto the range set by SetDepthRange. Many tests set vertices, indices and counts directly;
 * the last one compares a stage's own batch flush with the general flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "PipelineTestSupport.h"
#include "gl/DrawList.h"
#include "gl/FixedMatrix.h"
#include "gl/GeometryPipeline.h"
#include "gl/RenderContext.h"

namespace {

class GeometryPipelineTest : public ::testing::Test {
protected:
    // The render context is global, so each test starts from a reset one with the identity as its
    // combined matrix.
    void SetUp() override {
        InitRenderContext();
        g_renderContext.combined = IdentityMatrix();
        pipeline.SetViewport(0, 0, 320, 240);
    }
    // Resetting again keeps a test's light or matrix from leaking into later tests.
    void TearDown() override { InitRenderContext(); }

    // Runs a stage over source vertices with the given indices.
    void RunStage(GeometryPipeline::VertexStage stage, const std::vector<ListVertex>& source,
                  const std::vector<int32_t>& indexList, int32_t type = 0) {
        // The source array must outlive the draw, because the pipeline reads vertices through this
        // pointer with the ListVertex stride.
        pipeline.vertexStage = stage;
        pipeline.SetAttributeArray(0, sizeof(ListVertex), source.data());
        // Type 0 draws triangles and type 2 draws points; any other type draws nothing here.
        if (type == 0) pipeline.DrawTriangles(static_cast<int32_t>(indexList.size()), indexList.data());
        if (type == 2) pipeline.DrawPoints(static_cast<int32_t>(indexList.size()), indexList.data());
    }

    RecordingRasterizer raster;
    GeometryPipeline pipeline{&raster};
};

ListVertex Source(double x, double y, double z) {
    // Every source vertex carries the normal (0, 0, 1), the colour (0.25, 0.5, 0.75) and the
    // texture coordinates (0.125, 0.625), so each stage's varyings are known constants.
    ListVertex v{};
    v.x = Fx(x), v.y = Fx(y), v.z = Fx(z);
    v.normalX = Fx(0.0), v.normalY = Fx(0.0), v.normalZ = Fx(1.0);
    v.red = Fx(0.25), v.green = Fx(0.5), v.blue = Fx(0.75);
    v.u = Fx(0.125), v.v = Fx(0.625);
    return v;
}

TEST_F(GeometryPipelineTest, ConstructionState) {
    GeometryPipeline fresh(&raster);
    EXPECT_EQ(fresh.cullMode, 2);
    EXPECT_EQ(fresh.vertexStage, nullptr);
    EXPECT_EQ(fresh.vertexCount, 0);
    EXPECT_EQ(fresh.indexCount, 0);
    EXPECT_EQ(fresh.depthCentre, 0x1FFFFFFF);
    EXPECT_EQ(fresh.depthHalfRange, 0x1FFFFFFF);
    // The centre is the midpoint and the half range is half the span: (100 + 300) / 2 = 200 and
    // (300 - 100) / 2 = 100.
    fresh.SetDepthRange(100, 300);
    EXPECT_EQ(fresh.depthCentre, 200);
    EXPECT_EQ(fresh.depthHalfRange, 100);
    // No stage installed: nothing is drawn, only the primitive type changes.
    const int32_t idx[3] = {0, 1, 2};
    fresh.DrawLines(2, idx);
    EXPECT_EQ(fresh.primitiveType, 1);
    EXPECT_TRUE(raster.lines.empty());
}

TEST_F(GeometryPipelineTest, VertexStagesWriteTheirFormatsVaryings) {
    g_renderContext.lightDirection[2] = Fx(1.0);  // d = 1.0 with the normal (0, 0, 1)
    // With d = 1.0 the light varying is 31.0 in 16.16. Each stage writes only its format's
    // varyings, in the order texture, colour, light.
    const int32_t u = Fx(0.125), v = Fx(0.625), r = Fx(0.25), g = Fx(0.5), b = Fx(0.75), light = 31 * 0x10000;
    struct Case {
        const char* name;
        GeometryPipeline::VertexStage stage;
        void (*single)(const ListVertex* const*, PipelineVertex*);
        std::vector<int32_t> varyings;
    };
    const std::vector<Case> cases = {
        {"TCL", &GeometryPipeline::TransformVertices_TCL, TransformVertex_TCL, {u, v, r, g, b, light}},
        {"TC", &GeometryPipeline::TransformVertices_TC, TransformVertex_TC, {u, v, r, g, b}},
        {"TL", &GeometryPipeline::TransformVertices_TL, TransformVertex_TL, {u, v, light}},
        {"T", &GeometryPipeline::TransformVertices_T, TransformVertex_T, {u, v}},
        {"CL", &GeometryPipeline::TransformVertices_CL, TransformVertex_CL, {r, g, b, light}},
        {"C", &GeometryPipeline::TransformVertices_C, TransformVertex_C, {r, g, b}},
        {"L", &GeometryPipeline::TransformVertices_L, TransformVertex_L, {light}},
        {"Plain", &GeometryPipeline::TransformVertices_Plain, TransformVertex_Plain, {}},
    };
    // A translation by (0.5, 0, 0) and a scale of y by 2 in the combined matrix.
    FixedMatrix m = IdentityMatrix();
    // The matrix is indexed row by row: element 3 is the x translation and element 5 the y scale.
    m[3] = Fx(0.5);
    m[5] = Fx(2.0);
    g_renderContext.combined = m;
    const std::vector<ListVertex> source = {Source(0.25, 0.125, 0.5), Source(0.0, -0.25, 0.0),
                                            Source(-0.5, 0.0, 0.25)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raster.triangles.clear();
        raster.trianglePointers.clear();
        // Mode 0 draws the triangle whatever its winding, so every format reaches the rasterizer.
        pipeline.cullMode = 0;
        RunStage(c.stage, source, {0, 1, 2});
        ASSERT_EQ(raster.triangles.size(), 1u);
        for (const PipelineVertex& out : raster.triangles[0]) {
            for (size_t k = 0; k < c.varyings.size(); ++k) EXPECT_EQ(out.varyings[k], c.varyings[k]) << k;
        }
        const ListVertex* p = &source[0];
        PipelineVertex single{};
        // The single-vertex function must agree with the batched stage. Source 0, (0.25, 0.125,
        // 0.5), becomes x = 0.25 + 0.5 = 0.75, y = 0.125 × 2 = 0.25, z = 0.5 and w = 1.0.
        c.single(&p, &single);
        EXPECT_EQ(single.x, Fx(0.75));
        EXPECT_EQ(single.y, Fx(0.25));
        EXPECT_EQ(single.z, Fx(0.5));
        EXPECT_EQ(single.w, Fx(1.0));
        for (size_t k = 0; k < c.varyings.size(); ++k) EXPECT_EQ(single.varyings[k], c.varyings[k]);
    }
}

TEST_F(GeometryPipelineTest, SetVertexStageInstallsTheFormatsStage) {
    struct Case {
        void (GeometryPipeline::*install)();
        GeometryPipeline::VertexStage stage;
    };
    const Case cases[] = {
        {&GeometryPipeline::SetVertexStage_TCL, &GeometryPipeline::TransformVertices_TCL},
        {&GeometryPipeline::SetVertexStage_TC, &GeometryPipeline::TransformVertices_TC},
        {&GeometryPipeline::SetVertexStage_TL, &GeometryPipeline::TransformVertices_TL},
        {&GeometryPipeline::SetVertexStage_T, &GeometryPipeline::TransformVertices_T},
        {&GeometryPipeline::SetVertexStage_CL, &GeometryPipeline::TransformVertices_CL},
        {&GeometryPipeline::SetVertexStage_C, &GeometryPipeline::TransformVertices_C},
        {&GeometryPipeline::SetVertexStage_L, &GeometryPipeline::TransformVertices_L},
        {&GeometryPipeline::SetVertexStage_Plain, &GeometryPipeline::TransformVertices_Plain},
    };
    for (const Case& c : cases) {
        // Clearing first shows that each installer sets the stage itself rather than leaving an
        // earlier one in place.
        pipeline.vertexStage = nullptr;
        (pipeline.*c.install)();
        EXPECT_EQ(pipeline.vertexStage, c.stage);
    }
}

TEST_F(GeometryPipelineTest, LightRunsFromZeroToThirtyOne) {
    const struct {
        double lz;
        int32_t light;
    } cases[] = {{1.0, 31 << 16}, {0.0, 31 * 0x8000}, {-1.0, 0}};
    for (const auto& c : cases) {
        g_renderContext.lightDirection[2] = Fx(c.lz);
        const ListVertex source = Source(0, 0, 0);
        const ListVertex* p = &source;
        PipelineVertex out{};
        TransformVertex_L(&p, &out);
        EXPECT_EQ(out.varyings[0], c.light) << c.lz;
    }
}

TEST_F(GeometryPipelineTest, ProjectsToScreenPositionsAndDepth) {
    const struct {
        PipelineVertex clip;
        int32_t x, y;
        uint32_t depth;
    } cases[] = {
        {ClipVertex(0, 0, 0, 1), 160 * 16, 120 * 16, 0x1FFFFFFF},
        {ClipVertex(1, 1, 1, 1), 320 * 16, 0, 2u * 0x1FFFFFFF},
        {ClipVertex(-1, -1, -1, 1), 0, 240 * 16, 0},
        {ClipVertex(1, -1, 0, 2), 240 * 16, 180 * 16, 0x1FFFFFFF},
    };
    // Screen x is (x / w + 1) × 160 × 16 and screen y is (1 - y / w) × 120 × 16; depth is (z / w +
    // 1) times the half range 0x1FFFFFFF. Example: the last case, (1, -1, 0) at w = 2, gives x =
    // 1.5 × 2560 = 3840 and y = 1.5 × 1920 = 2880.
    for (const auto& c : cases) {
        pipeline.vertices[0] = c.clip;
        pipeline.vertexCount = 1;
        pipeline.indices[0] = 0;
        pipeline.indexCount = 1;
        pipeline.ProjectVertices();
        const PipelineVertex& v = pipeline.vertices[0];
        // The tolerances allow for the approximate reciprocal of w, and w itself is left
        // unchanged.
        EXPECT_NEAR(v.x, c.x, 1);
        EXPECT_NEAR(v.y, c.y, 1);
        EXPECT_NEAR(static_cast<double>(static_cast<uint32_t>(v.z)), static_cast<double>(c.depth), 1 << 16);
        EXPECT_EQ(v.w, c.clip.w);
    }
    // Exact for w = 1.0, whose reciprocal is exact.
    pipeline.vertices[0] = ClipVertex(0, 0, 0, 1);
    pipeline.vertexCount = pipeline.indexCount = 1;
    pipeline.ProjectVertices();
    // w = 1.0 projects exactly: 160 × 16 = 2560 and 120 × 16 = 1920.
    EXPECT_EQ(pipeline.vertices[0].x, 2560);
    EXPECT_EQ(pipeline.vertices[0].y, 1920);
    EXPECT_EQ(pipeline.vertices[0].z, 0x1FFFFFFF);
}

TEST_F(GeometryPipelineTest, ProjectsEachVertexOnceAndSkipsDroppedIndices) {
    pipeline.vertices[0] = ClipVertex(0.5, 0, 0, 1);
    pipeline.vertices[1] = ClipVertex(0.5, 0, 0, 1);
    pipeline.vertexCount = 2;
    pipeline.indices[0] = 0;
    pipeline.indices[1] = 0;
    pipeline.indices[2] = -1;
    pipeline.indexCount = 3;
    // Index 0 appears twice, but its vertex is projected only once: x = 0.5 maps to 1.5 × 2560 =
    // 3840, and a second projection would move it again. The index -1 marks a dropped index and is
    // skipped.
    pipeline.ProjectVertices();
    EXPECT_EQ(pipeline.vertices[0].x, 240 * 16);
    EXPECT_EQ(pipeline.vertices[1].x, Fx(0.5));  // not referenced: left in clip space
}

TEST_F(GeometryPipelineTest, CullingAndOrientation) {
    // In clip space y up; on screen y down. (0,0) (0,0.5) (0.5,0) has negative
    // screen orientation, the reversed order positive.
    const PipelineVertex a = ClipVertex(0, 0, 0, 1), b = ClipVertex(0, 0.5, 0, 1), c = ClipVertex(0.5, 0, 0, 1);
    const struct {
        int32_t cull;
        bool reversedInput;
        bool drawn;
    } cases[] = {
        {0, false, true}, {0, true, true}, {1, false, true}, {1, true, false}, {2, false, false}, {2, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "cull " << k.cull << " reversed " << k.reversedInput);
        raster.triangles.clear();
        raster.trianglePointers.clear();
        // Mode 1 keeps only input of negative screen orientation, mode 2 only positive, and mode 0
        // both.
        pipeline.SetCullMode(k.cull);
        pipeline.primitiveType = 0;
        pipeline.vertices[0] = k.reversedInput ? c : a;
        pipeline.vertices[1] = b;
        pipeline.vertices[2] = k.reversedInput ? a : c;
        pipeline.vertexCount = 3;
        for (int i = 0; i < 3; ++i) pipeline.indices[i] = i;
        pipeline.indexCount = 3;
        // Flush empties the batch whether or not the triangle is drawn.
        pipeline.Flush();
        EXPECT_EQ(pipeline.vertexCount, 0);
        EXPECT_EQ(pipeline.indexCount, 0);
        ASSERT_EQ(raster.triangles.size(), k.drawn ? 1u : 0u);
        if (!k.drawn) continue;
        // Every drawn triangle reaches the rasterizer with non-negative orientation.
        EXPECT_GE(Orientation(raster.triangles[0][0], raster.triangles[0][1], raster.triangles[0][2]), 0);
        // Positive orientation keeps the slots' order; otherwise it is reversed.
        const PipelineVertex* first = raster.trianglePointers[0][0];
        EXPECT_EQ(first, &pipeline.vertices[k.reversedInput ? 0 : 2]);
    }
}

TEST_F(GeometryPipelineTest, DegenerateTriangleCountsAsNonPositive) {
    for (int32_t cull : {0, 1, 2}) {
        raster.triangles.clear();
        raster.trianglePointers.clear();
        pipeline.SetCullMode(cull);
        pipeline.primitiveType = 0;
        // Three points on one line have zero area. Mode 2 drops the triangle as it drops a
        // negative one, while modes 0 and 1 hand it on reversed, starting with slot 2.
        pipeline.vertices[0] = ClipVertex(0, 0, 0, 1);
        pipeline.vertices[1] = ClipVertex(0.25, 0, 0, 1);
        pipeline.vertices[2] = ClipVertex(0.5, 0, 0, 1);
        pipeline.vertexCount = 3;
        for (int i = 0; i < 3; ++i) pipeline.indices[i] = i;
        pipeline.indexCount = 3;
        pipeline.Flush();
        ASSERT_EQ(raster.triangles.size(), cull == 2 ? 0u : 1u) << cull;
        if (cull != 2) {
            EXPECT_EQ(raster.trianglePointers[0][0], &pipeline.vertices[2]) << "handed reversed";
        }
    }
}

TEST_F(GeometryPipelineTest, VertexCacheByLowFourBitsOfTheIndex) {
    std::vector<ListVertex> source(32);
    for (int i = 0; i < 32; ++i) source[i] = Source(i / 64.0, (i % 3) / 8.0, 0);
    pipeline.SetCullMode(0);
    // 5 and 21 share their low four bits (21 = 16 + 5), so 21 takes the cache entry of 5. The
    // third index, 5 again, then misses and is transformed into a third slot.
    RunStage(&GeometryPipeline::TransformVertices_Plain, source, {5, 21, 5});
    ASSERT_EQ(raster.trianglePointers.size(), 1u);
    // Handed in some order; the slots used are 0, 1, 2 (vertex 5 transformed twice).
    std::vector<int32_t> slots;
    for (const PipelineVertex* p : raster.trianglePointers[0]) slots.push_back(static_cast<int32_t>(p - pipeline.vertices));
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int32_t>{0, 1, 2}));

    raster.trianglePointers.clear();
    // 6 falls in a different entry, so the repeated 5 hits the cache and reuses the first slot.
    RunStage(&GeometryPipeline::TransformVertices_Plain, source, {5, 6, 5});
    ASSERT_EQ(raster.trianglePointers.size(), 1u);
    EXPECT_EQ(raster.trianglePointers[0][0], raster.trianglePointers[0][2]) << "the third index reuses slot 0";
}

TEST_F(GeometryPipelineTest, PointBatchFlushesAtThirtyTwo) {
    std::vector<ListVertex> source(40);
    for (int i = 0; i < 40; ++i) source[i] = Source(i / 64.0, 0, 0);
    pipeline.vertexStage = &GeometryPipeline::TransformVertices_Plain;
    pipeline.SetAttributeArray(0, sizeof(ListVertex), source.data());
    pipeline.primitiveType = 2;
    // Points are added by hand: NewVertex supplies a slot, and AddIndex returns 1 when its index
    // fills the 32-point batch and flushes it.
    for (int i = 0; i < 31; ++i) {
        *pipeline.NewVertex() = ClipVertex(0, 0, 0, 1);
        EXPECT_EQ(pipeline.AddIndex(i), 0);
    }
    EXPECT_TRUE(raster.points.empty());
    *pipeline.NewVertex() = ClipVertex(0, 0, 0, 1);
    EXPECT_EQ(pipeline.AddIndex(31), 1);
    EXPECT_EQ(raster.points.size(), 32u);
    EXPECT_EQ(pipeline.vertexCount, 0);
    EXPECT_EQ(pipeline.indexCount, 0);

    // Through the stage: 40 points make two batches, 32 then 8.
    raster.points.clear();
    std::vector<int32_t> all(40);
    for (int i = 0; i < 40; ++i) all[i] = i;
    RunStage(&GeometryPipeline::TransformVertices_Plain, source, all, 2);
    ASSERT_EQ(raster.points.size(), 40u);
    // Point 39 has x = 39/64, so its screen x is 2560 + 39 × 2560 / 64 = 4120.
    EXPECT_EQ(raster.points[39].x, (160 * 16) + (39 * 160 * 16) / 64);
}

TEST_F(GeometryPipelineTest, TriangleAndLineBatchLimits) {
    const struct {
        int32_t type;
        int32_t limit;
    } cases[] = {{0, 96}, {1, 64}};
    // Triangles flush after 96 indices and lines after 64; either way the full batch hands on 32
    // primitives, and cull mode 0 keeps every triangle.
    for (const auto& c : cases) {
        raster.triangles.clear();
        raster.trianglePointers.clear();
        raster.lines.clear();
        pipeline.primitiveType = c.type;
        pipeline.SetCullMode(0);
        for (int i = 0; i < c.limit; ++i) {
            *pipeline.NewVertex() = ClipVertex((i % 7) / 8.0, (i % 5) / 8.0, 0, 1);
            EXPECT_EQ(pipeline.AddIndex(i), i == c.limit - 1 ? 1 : 0);
        }
        EXPECT_EQ(pipeline.indexCount, 0);
        EXPECT_EQ(raster.triangles.size() + raster.lines.size(), static_cast<size_t>(c.type == 0 ? 32 : 32));
    }
}

TEST_F(GeometryPipelineTest, FullArraysDropInsteadOfOverrunning) {
    // Another primitive type never flushes in AddIndex; the 481st index finds
    // the array full and is dropped.
    pipeline.primitiveType = 7;
    // Type 7 never flushes, so kBatchCapacity indices fill the index array.
    for (int i = 0; i < GeometryPipeline::kBatchCapacity; ++i) EXPECT_EQ(pipeline.AddIndex(0), 0);
    EXPECT_EQ(pipeline.AddIndex(0), 0);
    EXPECT_EQ(pipeline.indexCount, GeometryPipeline::kBatchCapacity);
    pipeline.vertexCount = GeometryPipeline::kBatchCapacity;
    // With the vertex array full, NewVertex returns null, InterpolateVertex returns -1, and the
    // count stays at capacity.
    EXPECT_EQ(pipeline.NewVertex(), nullptr);
    EXPECT_EQ(pipeline.InterpolateVertex(0x800000, 0, 1), -1);
    EXPECT_EQ(pipeline.vertexCount, GeometryPipeline::kBatchCapacity);
}

}  // namespace

namespace {

// A vertex on the near plane (as clipping makes them) has the nearest
// depth, whatever the rounding of its w's reciprocal; one on the far plane
// the farthest.
TEST_F(GeometryPipelineTest, DepthOfVerticesOnTheNearAndFarPlanesStaysInRange) {
    // w runs from 0.1 to just under 1.0 in steps of 97 units; z = -w puts a vertex on the near
    // plane and z = w puts one on the far plane.
    for (int32_t w = Fx(0.1); w < Fx(1.0); w += 97) {
        pipeline.vertices[0] = PipelineVertex{0, 0, -w, w, {}};
        pipeline.vertices[1] = PipelineVertex{0, 0, w, w, {}};
        pipeline.vertexCount = pipeline.indexCount = 2;
        pipeline.indices[0] = 0;
        pipeline.indices[1] = 1;
        pipeline.ProjectVertices();
        // Near depth stays within 0x20000 of 0. Far depth stays at or below 0x3FFFFFFE, twice the
        // default half range, so it never passes the top of the depth range.
        ASSERT_LE(static_cast<uint32_t>(pipeline.vertices[0].z), 0x20000u) << w;
        ASSERT_GE(static_cast<uint32_t>(pipeline.vertices[1].z), 0x3FFC0000u) << w;
        ASSERT_LE(static_cast<uint32_t>(pipeline.vertices[1].z), 0x3FFFFFFEu) << w;
    }
}

// The reciprocal of w is valid from 8 on: primitives with a vertex nearer
// to w = 0 are dropped (x = w = 2 would land on the left edge).
TEST_F(GeometryPipelineTest, PrimitivesWithATinyWAreDropped) {
    pipeline.SetCullMode(0);
    const PipelineVertex tiny{2, 2, 0, 2, {}};
    const PipelineVertex a = ClipVertex(0, 0, 0, 1), b = ClipVertex(0.5, 0, 0, 1);
    for (int32_t type : {0, 1, 2}) {
        pipeline.primitiveType = type;
        // Triangles use a, b and tiny, lines use b and tiny, and points use tiny alone, so every
        // primitive contains the tiny vertex.
        const PipelineVertex* primitive[3] = {&a, &b, &tiny};
        const int count = 3 - type;
        for (int k = 0; k < count; ++k) {
            pipeline.vertices[k] = *primitive[k + type];
            pipeline.indices[k] = k;
        }
        pipeline.vertexCount = pipeline.indexCount = count;
        pipeline.Flush();
    }
    EXPECT_TRUE(raster.triangles.empty());
    EXPECT_TRUE(raster.lines.empty());
    EXPECT_TRUE(raster.points.empty());
    pipeline.vertices[0] = ClipVertex(0, 0, 0, 1);
    // A point at exactly kMinimumW is kept, so the limit itself counts as valid.
    pipeline.vertices[0].w = GeometryPipeline::kMinimumW;
    pipeline.vertices[0].x = pipeline.vertices[0].y = pipeline.vertices[0].z = 0;
    pipeline.indices[0] = 0;
    pipeline.vertexCount = pipeline.indexCount = 1;
    pipeline.Flush();
    EXPECT_EQ(raster.points.size(), 1u);
}

// A vertex stage flushes its own batch without the clipper when every vertex
// lies inside the view volume and projects exactly. Vertices on and one unit
// beyond each plane, at the ends of the 32-bit range and about w = kMinimumW
// must draw exactly what the general flush (clipping, then projection of
// what the indices name) draws from the same clip-space vertices.
TEST_F(GeometryPipelineTest, StageBatchesDrawWhatTheGeneralFlushDraws) {
    // Cull mode 0 stops winding from hiding differences between the two paths.
    pipeline.SetCullMode(0);
    // The source's x and y pass through; w is the source's z; z is 0, w,
    // -w, w + 1 or -w - 1 (16.16 units).
    const struct {
        int32_t zFromW;
        int32_t zOffset;
    } depths[] = {{0, 0}, {Fx(1.0), 0}, {Fx(-1.0), 0}, {Fx(1.0), 1}, {Fx(-1.0), -1}};
    // The w values include negative and zero ones, values just below, at and just above kMinimumW,
    // 1.0, and INT32_MAX.
    const int32_t ws[] = {-5, 0, 7, 8, 9, Fx(1.0), INT32_MAX};
    std::vector<ListVertex> source;
    for (int32_t w : ws) {
        // x is built in 64 bits so that -w - 1 and w + 1 cannot overflow before the clamp to the
        // int32 range.
        const int64_t wide = w;
        for (int64_t x : {-wide, wide, -wide - 1, wide + 1, int64_t{INT32_MIN}, int64_t{INT32_MAX}, int64_t{0}}) {
            const auto c = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
            // Each coordinate is tried on x alone, on y alone, on both, and with y at -c / 2.
            for (const auto& [ax, ay] : {std::pair{c, 0}, std::pair{0, c}, std::pair{c, c}, std::pair{c, -c / 2}}) {
                ListVertex v{};
                v.x = ax, v.y = ay, v.z = w;
                source.push_back(v);
            }
        }
    }
    const auto sameVertices = [](const std::vector<PipelineVertex>& a, const std::vector<PipelineVertex>& b) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k) {
            if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].z != b[k].z || a[k].w != b[k].w) return false;
        }
        return true;
    };
    int drawn = 0;
    for (const auto& depth : depths) {
        FixedMatrix m{};
        // Element 14 copies the source z into w, and elements 10 and 11 make z the given multiple
        // of that w plus the offset.
        m[0] = m[5] = Fx(1.0);
        m[10] = depth.zFromW;
        m[11] = depth.zOffset;
        m[14] = Fx(1.0);
        g_renderContext.combined = m;
        for (int32_t type : {0, 1, 2}) {
            // Consecutive triples step two vertices at a time, so each triple shares one vertex
            // with the next.
            for (size_t i = 0; i + 2 < source.size(); i += 2) {
                const std::vector<int32_t> triple = {static_cast<int32_t>(i), static_cast<int32_t>(i + 1),
                                                     static_cast<int32_t>(i + 2)};
                raster.triangles.clear(), raster.lines.clear(), raster.points.clear();
                pipeline.vertexStage = &GeometryPipeline::TransformVertices_Plain;
                pipeline.SetAttributeArray(0, sizeof(ListVertex), source.data());
                if (type == 0) pipeline.DrawTriangles(3, triple.data());
                if (type == 1) pipeline.DrawLines(3, triple.data());
                if (type == 2) pipeline.DrawPoints(3, triple.data());
                // These are copies, because the raster lists are cleared before the general flush
                // runs.
                const auto byStage = raster.triangles.empty() ? raster.lines : raster.triangles;
                const auto pointsByStage = raster.points;

                raster.triangles.clear(), raster.lines.clear(), raster.points.clear();
                for (int k = 0; k < 3; ++k) {
                    const ListVertex* p = &source[i + k];
                    // For the general path, the same three vertices are transformed into slots 0
                    // to 2, and Flush clips and projects them.
                    TransformVertex_Plain(&p, &pipeline.vertices[k]);
                    pipeline.indices[k] = k;
                }
                pipeline.vertexCount = pipeline.indexCount = 3;
                pipeline.Flush();
                const auto byFlush = raster.triangles.empty() ? raster.lines : raster.triangles;
                SCOPED_TRACE(testing::Message() << "type " << type << " first vertex " << i << " z " << depth.zFromW
                                                << " + " << depth.zOffset);
                ASSERT_EQ(byStage.size(), byFlush.size());
                // Only positions are compared, because the plain stage writes no varyings.
                for (size_t k = 0; k < byStage.size(); ++k) EXPECT_TRUE(sameVertices(byStage[k], byFlush[k])) << k;
                EXPECT_TRUE(sameVertices(pointsByStage, raster.points));
                drawn += static_cast<int>(byFlush.size() + raster.points.size());
            }
        }
    }
    EXPECT_GT(drawn, 500);  // the cases reach the rasterizer, not only the drop rules
}

}  // namespace
