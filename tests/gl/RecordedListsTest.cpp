/*
 * Tests display-list recording and replay in RenderContext, with the rasterizer's shaders replaced
 * by recorders. SetUp saves all 16 entries of g_rasterizerVariants and installs TestShaders, whose
 * triangle member appends the variant index, the current varyingCount and the three vertices to
 * the static Seen() vector. TearDown restores the table and re-initialises the context. The tests
 * record arrays with DrawArrays between BeginList and EndList, inspect the DrawList's indices and
 * fixed-point vertices, and replay with CallLists, counting the triangles that reach the
 * rasterizer. The list table's growth, index bounds and per-draw variant choice are checked the
 * same way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PipelineTestSupport.h"
#include "gfx2d/VertexArraySink.h"
#include "gl/DrawList.h"
#include "gl/FixedMatrix.h"
#include "gl/RasterizerVariants.h"
#include "gl/RenderContext.h"

namespace {

// The variant index identifies which table slot's shader ran. The varying count is read from the
// context at the moment of the call.
struct SeenTriangle {
    int variant;
    int varyingCount;
    PipelineVertex a, b, c;
};

// This is a function-local static shared by every test. SetUp and individual tests clear it.
std::vector<SeenTriangle>& Seen() {
    static std::vector<SeenTriangle> seen;
    return seen;
}

// Test shaders: members of the rasterizer class that only record what they
// receive (they touch no member of the rasterizer).
struct TestShaders : swr::RasterizerSubdivAffine {
    // Each slot N gets its own instantiation, so a recorded N shows which variant the context
    // chose.
    template <int N>
    void Triangle(const PipelineVertex* a, const PipelineVertex* b, const PipelineVertex* c) {
        // It reads varyingCount from the global context, not from this object, because these
        // shaders touch no members.
        Seen().push_back({N, g_renderContext.rasterizer.varyingCount, *a, *b, *c});
    }
    template <int N>
    void Line(const PipelineVertex*, const PipelineVertex*) {}
    template <int N>
    void Point(const PipelineVertex*) {}
};

// Member pointers of the derived TestShaders are cast to the base's pointer types. Line and point
// shaders do nothing, so only triangles are counted.
template <int N>
void InstallTestShader() {
    g_rasterizerVariants[N].triangleShader =
        static_cast<swr::RasterizerSubdivAffine::TriangleShader>(&TestShaders::Triangle<N>);
    g_rasterizerVariants[N].lineShader =
        static_cast<swr::RasterizerTemplateShaderBase::LineShader>(&TestShaders::Line<N>);
    g_rasterizerVariants[N].pointShader =
        static_cast<swr::RasterizerTemplateShaderBase::PointShader>(&TestShaders::Point<N>);
}

// The fold expression installs the recorders into slots 0 to 15 in order.
template <int... N>
void InstallTestShaders(std::integer_sequence<int, N...>) {
    (InstallTestShader<N>(), ...);
}

class RecordedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitRenderContext();
        // The table is saved before the recorders replace it, so TearDown can put the real shaders
        // back.
        for (int i = 0; i < 16; ++i) saved[i] = g_rasterizerVariants[i];
        InstallTestShaders(std::make_integer_sequence<int, 16>());
        RenderContext::Reset(colour.data(), depth.data(), 320);
        // The 2D set-up: one unit one pixel, y down.
        RenderContext::SetOrthographic(0, 320, 240, 0, -1.0f, 1.0f);
        RenderContext::LoadIdentity();
        RenderContext::SetViewport(0, 0, 320, 240);
        // Cull face 0 lets both windings through until a test sets otherwise.
        RenderContext::SetCullFace(0);
        Seen().clear();
    }
    void TearDown() override {
        for (int i = 0; i < 16; ++i) g_rasterizerVariants[i] = saved[i];
        InitRenderContext();
    }

    static std::vector<int32_t> Indices(const DrawList& list) {
        return std::vector<int32_t>(list.indices.data, list.indices.data + list.indices.count);
    }

    // Records one array into a fresh list and returns the list.
    DrawList& Record(int32_t mode, const std::vector<float>& data, int32_t count, int32_t hasZ, int32_t hasNormal,
                     int32_t hasTexture, int32_t hasColour, int32_t colourSlots) {
        // The new index k must also be what BeginList returns. The returned reference points into
        // the context's list table.
        const int32_t k = RenderContext::GenerateLists(1);
        EXPECT_EQ(RenderContext::BeginList(k), k);
        RenderContext::DrawArrays(mode, count, data.data(), hasZ, hasNormal, hasTexture, hasColour, colourSlots);
        RenderContext::EndList();
        return g_renderContext.lists[k];
    }

    RasterizerVariant saved[16];
    std::vector<uint16_t> colour = std::vector<uint16_t>(320 * 240);
    std::vector<uint16_t> depth = std::vector<uint16_t>(320 * 240);
};

// x, y, u, v per vertex.
std::vector<float> Quad4(int vertices) {
    std::vector<float> data;
    for (int i = 0; i < vertices; ++i) {
        // Vertex i is at x = 10 * i, with y alternating 0 and 20, and constant u = 0.5 and v =
        // 0.25.
        data.insert(data.end(), {static_cast<float>(10 * i), static_cast<float>((i % 2) * 20), 0.5f, 0.25f});
    }
    return data;
}

TEST_F(RecordedListsTest, ModesBuildTheirTriangles) {
    const struct {
        int32_t mode;
        int vertices;
        std::vector<int32_t> indices;
    } cases[] = {
        {4, 7, {0, 1, 2, 3, 4, 5}},
        {6, 4, {0, 1, 2, 0, 2, 3}},
        {6, 2, {}},
        {5, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {7, 5, {}},
    };
    for (const auto& c : cases) {
        const DrawList& list = Record(c.mode, Quad4(c.vertices), c.vertices, 0, 0, 0, 0, 0);
        EXPECT_EQ(Indices(list), c.indices) << "mode " << c.mode;
        // Vertices are kept whole even when a mode builds no triangles from them.
        EXPECT_EQ(list.vertices.count, c.vertices);
    }
    EXPECT_TRUE(Seen().empty()) << "recording draws nothing";
}

TEST_F(RecordedListsTest, VertexLayouts) {
    // Colour slots without has-colour: four floats skipped, colour white.
    const std::vector<float> slots = {1, 2, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f};
    // Floats become 16.16: 1 gives 0x10000 and 0.25 gives 0x4000. The colour slot's four floats
    // are stepped over, and the colour defaults to white.
    const DrawList& a = Record(4, slots, 1, 0, 0, 1, 0, 1);
    const ListVertex& va = a.vertices[0];
    EXPECT_EQ(va.x, 0x10000);
    EXPECT_EQ(va.y, 0x20000);
    EXPECT_EQ(va.z, 0);
    EXPECT_EQ(va.u, 0x8000);
    EXPECT_EQ(va.v, 0x4000);
    EXPECT_EQ(va.red, 0x10000);
    EXPECT_EQ(va.green, 0x10000);
    EXPECT_EQ(va.blue, 0x10000);

    // The 3D mesh layout: x, y, z, nx, ny, nz, u, v, r, g, b, 1.0.
    const std::vector<float> mesh = {1, 2, 3, 0, 0, 1, 0.5f, 0.75f, 0.25f, 0.5f, 1.0f, 1.0f};
    // Every part is present here: z 3 gives 0x30000, v 0.75 gives 0xC000 and red 0.25 gives
    // 0x4000. The list also records the three has-flags.
    const DrawList& b = Record(4, mesh, 1, 1, 1, 1, 1, 1);
    const ListVertex& vb = b.vertices[0];
    EXPECT_EQ(vb.z, 0x30000);
    EXPECT_EQ(vb.normalZ, 0x10000);
    EXPECT_EQ(vb.u, 0x8000);
    EXPECT_EQ(vb.v, 0xC000);
    EXPECT_EQ(vb.red, 0x4000);
    EXPECT_EQ(vb.blue, 0x10000);
    EXPECT_EQ(b.hasTexture, 1);
    EXPECT_EQ(b.hasColor, 1);
    EXPECT_EQ(b.hasNormal, 1);

    // A normal without z takes two floats; u and v without has-texture are zero.
    const std::vector<float> flat = {1, 2, 0.5f, -0.5f, 0.25f, 0.75f};
    // The last two floats are not taken as u and v because the texture flag is off.
    const DrawList& c = Record(4, flat, 1, 0, 1, 0, 0, 0);
    const ListVertex& vc = c.vertices[0];
    EXPECT_EQ(vc.normalX, 0x8000);
    EXPECT_EQ(vc.normalY, -0x8000);
    EXPECT_EQ(vc.normalZ, 0);
    EXPECT_EQ(vc.u, 0);
    EXPECT_EQ(vc.v, 0);
}

TEST_F(RecordedListsTest, SecondArrayReplacesTheRecordedList) {
    const int32_t k = RenderContext::GenerateLists(2);
    RenderContext::BeginList(k + 1);
    // A second DrawArrays inside one recording replaces the first: the list ends with the fan's 4
    // vertices, its indices and its texture flag.
    RenderContext::DrawArrays(4, 6, Quad4(6).data(), 0, 0, 1, 0, 0);
    RenderContext::DrawArrays(6, 4, Quad4(4).data(), 0, 0, 0, 0, 0);
    RenderContext::EndList();
    const DrawList& list = g_renderContext.lists[k + 1];
    EXPECT_EQ(list.vertices.count, 4);
    EXPECT_EQ(Indices(list), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(list.hasTexture, 0);
    EXPECT_EQ(g_renderContext.lists[k].indices.count, 0);
    EXPECT_TRUE(Seen().empty());

    // Replayed: two triangles reach the rasterizer; after EndList an array draws at once.
    RenderContext::CallLists(k, 2);
    EXPECT_EQ(Seen().size(), 2u);
    RenderContext::DrawArrays(4, 3, Quad4(3).data(), 0, 0, 0, 0, 0);
    EXPECT_EQ(Seen().size(), 3u);
    // BeginList empties the list.
    RenderContext::BeginList(k + 1);
    RenderContext::EndList();
    EXPECT_EQ(g_renderContext.lists[k + 1].indices.count, 0);
}

TEST_F(RecordedListsTest, ListTableGrowthKeepsEveryList) {
    EXPECT_EQ(RenderContext::GenerateLists(1), 0);
    EXPECT_EQ(g_renderContext.lists.capacity, 512);
    RenderContext::BeginList(0);
    RenderContext::DrawArrays(5, 5, Quad4(5).data(), 0, 0, 1, 0, 0);
    RenderContext::EndList();
    const std::vector<int32_t> before = Indices(g_renderContext.lists[0]);
    // Lists 1 to 510 fill the table to count 511 without growth.
    EXPECT_EQ(RenderContext::GenerateLists(510), 1);
    EXPECT_EQ(g_renderContext.lists.capacity, 512);
    // The table grows as an append grows a list: at count 512 to twice its
    // capacity by the step rule, then not again until it is full.
    EXPECT_EQ(RenderContext::GenerateLists(1), 511);
    EXPECT_EQ(g_renderContext.lists.capacity, 1152);
    EXPECT_EQ(Indices(g_renderContext.lists[0]), before);
    EXPECT_EQ(RenderContext::GenerateLists(1), 512);
    EXPECT_EQ(g_renderContext.lists.capacity, 1152);
    EXPECT_EQ(g_renderContext.lists.count, 513);
    EXPECT_EQ(Indices(g_renderContext.lists[0]), before);
    // A block larger than twice the capacity gets the step rule's room for it.
    EXPECT_EQ(RenderContext::GenerateLists(3000), 513);
    EXPECT_EQ(g_renderContext.lists.capacity, 3584);
    EXPECT_EQ(Indices(g_renderContext.lists[0]), before);
    // Vertex 4 of the Quad4 data has x = 10 * 4 = 40, so 40 << 16 shows the vertices survived both
    // moves.
    EXPECT_EQ(g_renderContext.lists[0].vertices[4].x, 40 << 16);
    EXPECT_EQ(g_renderContext.lists[0].hasTexture, 1);
    // A negative count allocates nothing and returns the next free index.
    EXPECT_EQ(RenderContext::GenerateLists(-3), 3513);
    EXPECT_EQ(g_renderContext.lists.count, 3513);
}

TEST_F(RecordedListsTest, ListIndicesOutsideTheTableAreIgnored) {
    RenderContext::GenerateLists(1);
    RenderContext::BeginList(0);
    RenderContext::DrawArrays(4, 3, Quad4(3).data(), 0, 0, 0, 0, 0);
    RenderContext::EndList();
    // Recording into a list that does not exist keeps nothing and draws
    // nothing until the recording ends.
    EXPECT_EQ(RenderContext::BeginList(5), 5);
    RenderContext::DrawArrays(4, 3, Quad4(3).data(), 0, 0, 0, 0, 0);
    EXPECT_EQ(Seen().size(), 0u);
    EXPECT_EQ(g_renderContext.lists.count, 1);
    RenderContext::EndList();
    RenderContext::DrawArrays(4, 3, Quad4(3).data(), 0, 0, 0, 0, 0);
    EXPECT_EQ(Seen().size(), 1u);
    RenderContext::CallLists(-2, 4);  // -2, -1, 0, 1: only list 0 exists
    EXPECT_EQ(Seen().size(), 2u);
    RenderContext::CallLists(0, 0);
    EXPECT_EQ(Seen().size(), 2u);
    // The range is cut to the table, not walked.
    RenderContext::CallLists(INT32_MIN, INT32_MAX);
    EXPECT_EQ(Seen().size(), 2u);
    // Starting at -1, the range reaches list 0 once.
    RenderContext::CallLists(-1, INT32_MAX);
    EXPECT_EQ(Seen().size(), 3u);
    // After a reset the old indices are gone.
    RenderContext::Reset(colour.data(), depth.data(), 320);
    RenderContext::CallLists(0, 1);
    EXPECT_EQ(Seen().size(), 3u);
}

TEST_F(RecordedListsTest, VariantChoice) {
    const uint16_t texels[4] = {};
    const struct {
        int32_t hasTexture, hasColour, hasNormal;
        bool bound, lighting, depthTest;
        const char* variant;
        int varyings;
    } cases[] = {
        {1, 1, 1, true, true, true, "TCL_Z", 6},    {1, 1, 1, true, true, false, "TCL_NoZ", 6},
        {1, 1, 0, true, true, true, "TC_Z", 5},     {1, 1, 1, true, false, false, "TC_NoZ", 5},
        {1, 0, 1, true, true, true, "TL_Z", 3},     {1, 0, 1, true, true, false, "TL_NoZ", 3},
        {1, 0, 0, true, false, true, "T_Z", 2},     {1, 0, 0, true, false, false, "T_NoZ", 2},
        {0, 1, 1, true, true, true, "CL_Z", 4},     {1, 1, 1, false, true, false, "CL_NoZ", 4},
        {1, 1, 0, false, false, true, "C_Z", 3},    {0, 1, 0, true, false, false, "C_NoZ", 3},
        {0, 0, 1, true, true, true, "L_Z", 1},      {1, 0, 1, false, true, false, "L_NoZ", 1},
        {1, 0, 0, false, false, true, "Plain_Z", 0}, {0, 0, 1, true, false, false, "Plain_NoZ", 0},
    };
    // x, y, nx, ny, u, v, r, g, b, a for three vertices of a triangle.
    const std::vector<float> data = {10, 10, 0, 0, 0.5f, 0.25f, 1.0f, 0.5f, 0.25f, 1.0f,
                                     10, 50, 0, 0, 0.5f, 0.25f, 1.0f, 0.5f, 0.25f, 1.0f,
                                     60, 10, 0, 0, 0.5f, 0.25f, 1.0f, 0.5f, 0.25f, 1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        Seen().clear();
        // Binding nullptr leaves no texture bound, which removes T from the variant.
        RenderContext::BindTexture(c.bound ? texels : nullptr, 2, 2);
        g_renderContext.lightingEnabled = c.lighting ? 1 : 0;
        RenderContext::SetDepthTest(c.depthTest ? 1 : 0);
        RenderContext::DrawArrays(4, 3, data.data(), 0, c.hasNormal, c.hasTexture, c.hasColour, 1);
        ASSERT_EQ(Seen().size(), 1u);
        EXPECT_EQ(g_rasterizerVariants[Seen()[0].variant].name, std::string(c.variant));
        EXPECT_EQ(Seen()[0].varyingCount, c.varyings);
        // The context installs the chosen variant's triangle shader and vertex stage together.
        EXPECT_EQ(g_renderContext.rasterizer.triangleShader, g_rasterizerVariants[Seen()[0].variant].triangleShader);
        EXPECT_EQ(g_renderContext.pipeline.vertexStage, g_rasterizerVariants[Seen()[0].variant].stage);
    }
}

TEST(RasterizerVariantTable, PointShadersOfEachVariant) {
    // The triangle and line slots wait for their shaders; the point shaders exist.
    EXPECT_EQ(g_rasterizerVariants[VariantIndex(swr::VertexFormat::T, false)].pointShader,
              &swr::RasterizerTemplateShaderBase::DrawPoint_T_NoZ);
    EXPECT_EQ(g_rasterizerVariants[VariantIndex(swr::VertexFormat::TCL, true)].pointShader,
              &swr::RasterizerTemplateShaderBase::DrawPoint_TCL_Z);
    EXPECT_EQ(g_rasterizerVariants[VariantIndex(swr::VertexFormat::Plain, true)].pointShader,
              &swr::RasterizerTemplateShaderBase::DrawPoint_Plain_Z);
    // Every one of the 16 entries must have a point shader.
    for (const RasterizerVariant& v : g_rasterizerVariants) EXPECT_NE(v.pointShader, nullptr) << v.name;
}

TEST_F(RecordedListsTest, ListDrawReachesTheRasterizerInScreenUnits) {
    // Colour C variant: the 2D fan of a polygon with vertex colours.
    const std::vector<float> fan = {0, 0, 0, 0, 1.0f, 0, 0, 1.0f, 0, 10, 0, 0, 0, 1.0f, 0, 1.0f,
                                    10, 10, 0, 0, 0, 0, 1.0f, 1.0f, 10, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f};
    RenderContext::DrawArrays(6, 4, fan.data(), 0, 0, 0, 1, 1);
    ASSERT_EQ(Seen().size(), 2u);
    for (const SeenTriangle& t : Seen()) {
        EXPECT_EQ(g_rasterizerVariants[t.variant].name, std::string("C_NoZ"));
        // Fanning from vertex 0 keeps a non-negative winding for both triangles.
        EXPECT_GE(Orientation(t.a, t.b, t.c), 0);
    }
    // The first triangle (0, 1, 2) = (0,0) (0,10) (10,10) in pixels.
    const SeenTriangle& first = Seen()[0];
    std::vector<std::pair<int32_t, int32_t>> positions = {{first.a.x, first.a.y}, {first.b.x, first.b.y},
                                                          {first.c.x, first.c.y}};
    // Sorting makes the comparison independent of vertex order. Ten pixels is 160 in 28.4, and the
    // tolerance of 1 allows for rounding through the matrices.
    std::sort(positions.begin(), positions.end());
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 160}, {160, 160}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(positions[i].first, expected[i].first, 1);
        EXPECT_NEAR(positions[i].second, expected[i].second, 1);
    }
    // Cull mode 2 (the 2D viewport's) drops one winding of the same triangle.
    Seen().clear();
    RenderContext::SetCullFace(0x404);
    const std::vector<float> cw = {0, 0, 0, 0, 0, 10, 0, 0, 10, 0, 0, 0};
    const std::vector<float> ccw = {10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0};
    RenderContext::DrawArrays(4, 3, cw.data(), 0, 0, 0, 0, 0);
    RenderContext::DrawArrays(4, 3, ccw.data(), 0, 0, 0, 0, 0);
    // With cull mode 0x404, only one of the two windings reaches the shader.
    EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(RecordedListsTest, ListWithFiveIndicesDrawsOneTriangle) {
    const int32_t k = RenderContext::GenerateLists(1);
    DrawList& list = g_renderContext.lists[k];
    list.vertices.Reserve(3);
    list.vertices.count = 3;
    list.vertices[0] = ListVertex{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    list.vertices[1] = ListVertex{0, 10 << 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    list.vertices[2] = ListVertex{10 << 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    list.indices.Reserve(5);
    const int32_t idx[5] = {0, 1, 2, 0, 1};
    // Five indices make one whole triangle. The trailing two are ignored.
    for (int32_t i : idx) list.indices.Append(i);
    RenderContext::CallLists(k, 1);
    EXPECT_EQ(Seen().size(), 1u);
    // An index outside the list's vertices drops its triangle.
    list.indices[2] = 3;
    Seen().clear();
    RenderContext::CallLists(k, 1);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(RecordedListsTest, EmptyListChangesNothingAndTheSinkDrawsThroughTheArrayDraw) {
    g_renderContext.rasterizer.varyingCount = 7;
    RenderContext::GenerateLists(1);
    RenderContext::CallLists(0, 1);
    // Replaying an empty list leaves the rasterizer's varying count unchanged.
    EXPECT_EQ(g_renderContext.rasterizer.varyingCount, 7);
    // A negative count with a null array draws nothing.
    RenderContext::DrawArrays(4, -5, nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Seen().empty());
    // The 2D vertex-array sink points at the array draw, so sink output takes the same path.
    EXPECT_EQ(g_vertexArraySink, &RenderContext::DrawArrays);
}

}  // namespace
