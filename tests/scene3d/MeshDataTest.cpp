// Mesh records: quantisation, smoothed normals, triangle expansion, bounds
// and the normal table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>

#include "gl/RenderContext.h"
#include "scene3d/MeshObject.h"
#include "scene3d/NormalTable.h"

namespace {

// Builds one build entry at the given position with every other field zeroed. The default word
// 0x0000FF is a plain colour, which the expansion tests read as red, so an entry made here is a
// vertex and never a run command.
MeshVertex Entry(float x, float y, float z, uint32_t word = 0x0000FF) {
    MeshVertex v = {};
    v.x = x, v.y = y, v.z = z;
    v.word = word;
    return v;
}

// A command entry sits at the origin and differs from a vertex only by its word. Finalize still
// gives it a packed entry of its own, as the unit-frame test shows.
MeshVertex Command(uint32_t word) { return Entry(0, 0, 0, word); }

// Each test gets a fresh render context, because BuildTriangles registers display lists in
// g_renderContext and several checks read a list's flags by its id.
class MeshDataTest : public ::testing::Test {
protected:
    void SetUp() override { InitRenderContext(); }
    void TearDown() override { DestroyRenderContext(); }

    // A one-frame mesh holding the given build entries, finalized.
    MeshObjectX Finalized(std::initializer_list<MeshVertex> entries) {
        // Finalize works on frame zero's build entries, so that frame must exist before the
        // entries are copied into it.
        MeshObjectX mesh;
        mesh.frames.emplace_back();
        mesh.frames[0].build = entries;
        mesh.Finalize();
        return mesh;
    }
};

// Every x is 3, so the range is empty and the scale falls back to 1. The origin is kept in packed
// units as -3, and dequantising gives (0 - (-3)) * 1 = 3 exactly.
TEST_F(MeshDataTest, FlatAxesGetScaleOneAndQuantiseBackExactly) {
    MeshObjectX mesh = Finalized({Entry(3, 0, 0), Entry(3, 1, 0), Entry(3, 0, 1)});
    const MeshFrame& f = mesh.frames[0];
    EXPECT_EQ(f.scale[0], 1.0f);
    EXPECT_EQ(f.origin[0], -3.0f);
    for (const PackedVertex& p : f.packed) EXPECT_EQ(p.x, 0);
    mesh.BuildTriangles();
    EXPECT_EQ(f.triangles[0].x, 3.0f);
}

TEST_F(MeshDataTest, TheSmallestCoordinateGivesZeroAndNoByteExceeds255) {
    // The 1e30 entry carries kCommandFan, so it is left out of the range. That makes x span -2 ..
    // 8 with scale 10 / 255: -2 packs to 0, and 8 packs to (8 + 2) / (10 / 255), which is about
    // 255.
    MeshObjectX mesh = Finalized({Entry(-2, 0, 0), Entry(0, 0, 0), Entry(8, 0, 0), Entry(1e30f, 0, 0, kCommandFan)});
    const MeshFrame& f = mesh.frames[0];
    EXPECT_EQ(f.packed[0].x, 0);
    // The largest coordinate lands on 255.0 or just below it.
    EXPECT_GE(f.packed[2].x, 254);
    const float scale = 10.0f / 255.0f;
    EXPECT_EQ(f.scale[0], scale);
}

TEST_F(MeshDataTest, NaNAndInfiniteCoordinatesStayOutOfTheRangeAndQuantiseToTheEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and both infinities stay out of the range, so 0 and 255 alone set the scale to 1. When
    // packed, +inf clamps to 255, while -inf and NaN give 0.
    MeshObjectX mesh = Finalized({Entry(0, 0, 0), Entry(nan, 0, 0), Entry(inf, 0, 0), Entry(-inf, 0, 0), Entry(255, 0, 0)});
    const MeshFrame& f = mesh.frames[0];
    EXPECT_EQ(f.scale[0], 1.0f);  // the range 0 .. 255 of the finite values
    EXPECT_EQ(f.packed[1].x, 0);   // NaN quantises to 0
    EXPECT_EQ(f.packed[2].x, 255);
    EXPECT_EQ(f.packed[3].x, 0);
    EXPECT_EQ(f.packed[4].x, 255);
}

TEST_F(MeshDataTest, OnlyCommandEntriesGiveTheUnitFrame) {
    // With no vertex to measure, every axis falls back to scale 1 and origin 0, and each of the
    // two commands still takes a packed entry.
    MeshObjectX mesh = Finalized({Command(kCommandStrip), Command(kCommandList)});
    const MeshFrame& f = mesh.frames[0];
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(f.scale[a], 1.0f);
        EXPECT_EQ(f.origin[a], 0.0f);
    }
    EXPECT_EQ(f.packed.size(), 2u);
}

TEST_F(MeshDataTest, ColourTableKeepsEachWordOnceInOrderOfFirstUse) {
    // Command words enter the colour table just as colours do, so kCommandStrip takes index 0. The
    // repeated 7 at packed position 3 reuses index 1 instead of adding a second entry.
    MeshObjectX mesh = Finalized({Command(kCommandStrip), Entry(0, 0, 0, 7), Entry(1, 0, 0, 9), Entry(2, 0, 0, 7)});
    EXPECT_EQ(mesh.colours, (std::vector<uint32_t>{kCommandStrip, 7, 9}));
    EXPECT_EQ(mesh.frames[0].packed[3].colourIndex, 1);
    // The 257th word wraps to index 0 while the table keeps it.
    MeshObjectX many;
    many.frames.emplace_back();
    // Words 0 .. 256 are all distinct, so the table grows to 257 entries, but the packed index is
    // a byte and entry 256 wraps to 0.
    for (uint32_t i = 0; i < 257; ++i) many.frames[0].build.push_back(Entry(0, 0, 0, i));
    many.Finalize();
    EXPECT_EQ(many.colours.size(), 257u);
    EXPECT_EQ(many.frames[0].packed[256].colourIndex, 0);
}

TEST_F(MeshDataTest, TextureCoordinatesComeFromFrameZeroCommandEntriesIncluded) {
    MeshObjectX mesh;
    mesh.frames.resize(2);
    // Texture pairs come only from frame zero, one pair per build entry, so the command's 5 and 6
    // fill position 0 and frame one's 9s are never kept.
    MeshVertex command = Command(kCommandList);
    command.u = 5, command.v = 6;
    MeshVertex vertex = Entry(1, 1, 1);
    vertex.u = 0.25f, vertex.v = 0.75f;
    mesh.frames[0].build = {command, vertex};
    MeshVertex other = vertex;
    other.u = 9, other.v = 9;
    mesh.frames[1].build = {command, other};
    mesh.Finalize();
    EXPECT_EQ(mesh.u, (std::vector<float>{5, 0.25f}));
    EXPECT_EQ(mesh.v, (std::vector<float>{6, 0.75f}));
}

TEST_F(MeshDataTest, RunsExpandAsGLListsStripsAndFans) {
    // list a b c, strip d e f g h, fan m n o q: x of each vertex is its
    // letter's number.
    MeshObjectX mesh = Finalized({Command(kCommandList), Entry(1, 0, 0), Entry(2, 0, 0), Entry(3, 0, 0),
                                  Command(kCommandStrip), Entry(4, 0, 0), Entry(5, 0, 0), Entry(6, 0, 0),
                                  Entry(7, 0, 0), Entry(8, 0, 0), Command(kCommandFan), Entry(9, 0, 0),
                                  Entry(10, 0, 0), Entry(11, 0, 0), Entry(12, 0, 0)});
    mesh.frames[0].scale[0] = 1;
    mesh.frames[0].origin[0] = 0;
    // Overwriting each x byte with its own packed position, under scale 1 and origin 0, makes
    // every triangle's x equal to the packed index it came from.
    for (size_t k = 0; k < mesh.frames[0].packed.size(); ++k) mesh.frames[0].packed[k].x = static_cast<uint8_t>(k);
    mesh.BuildTriangles();
    // Packed positions 1..3 list, 5..9 strip, 11..14 fan.
    const std::vector<float> expected = {1, 2, 3, 5, 6, 7, 7, 6, 8, 7, 8, 9, 11, 12, 13, 11, 13, 14};
    std::vector<float> actual;
    for (const MeshVertex& t : mesh.frames[0].triangles) actual.push_back(t.x);
    EXPECT_EQ(actual, expected);
    // One display list is made for the one frame.
    EXPECT_EQ(mesh.displayLists.size(), 1u);
}

TEST_F(MeshDataTest, ExpansionDequantisesAndTakesTexturePairByPackedPosition) {
    MeshObjectX mesh;
    mesh.frames.resize(1);
    MeshFrame& f = mesh.frames[0];
    // Dequantising is (packed - origin) * scale: (10 - 1) * 0.5 = 4.5, (20 - 2) * 0.25 = 4.5 and
    // (30 - 3) * 2 = 54.
    f.origin[0] = 1, f.origin[1] = 2, f.origin[2] = 3;
    f.scale[0] = 0.5f, f.scale[1] = 0.25f, f.scale[2] = 2;
    mesh.colours = {kCommandList, 0x0000FF, 0x00FF00, kCommandSpare};
    // Each packed entry holds x, y, z and the normal index first, and the colour index last.
    // Position 0 is the list command.
    f.packed = {{0, 0, 0, 0, 0, 0, 0}, {10, 20, 30, 5, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 0, 3}};
    // Texture pairs are indexed by packed position, so vertex 1 takes u[1] and v[1], and the 9s at
    // the command's position are never read.
    mesh.u = {9, 0.5f, 0, 0};
    mesh.v = {9, 0.25f, 0, 0};
    mesh.BuildTriangles();
    const MeshVertex& a = f.triangles[0];
    EXPECT_EQ(a.x, 4.5f);
    EXPECT_EQ(a.y, 4.5f);
    EXPECT_EQ(a.z, 54.0f);
    EXPECT_EQ(a.u, 0.5f);
    // v is stored negated, so 0.25 comes out as -0.25.
    EXPECT_EQ(a.v, -0.25f);
    // Normal index 5 is the +z entry, matching the NearestNormal test below.
    EXPECT_EQ(a.normalZ, 1.0f);
    // The word 0x0000FF decodes with its low byte as red.
    EXPECT_EQ(std::make_tuple(a.red, a.green, a.blue), std::make_tuple(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(f.triangles[1].green, 1.0f);
    EXPECT_EQ(std::make_tuple(f.triangles[2].red, f.triangles[2].green, f.triangles[2].blue),
              std::make_tuple(1.0f, 1.0f, 1.0f));  // -4 is drawn white
}

TEST_F(MeshDataTest, IndicesPastTheirTablesReadWhiteZeroNormalAndZeroTexture) {
    MeshObjectX mesh;
    mesh.frames.resize(1);
    mesh.colours = {kCommandList};
    // Colour index 9 lies past the one-entry colour table, normal index 200 lies past the
    // 162-entry normal table, and the u and v tables are empty.
    mesh.frames[0].packed = {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 200, 0, 0, 9}, {1, 0, 0, 0, 0, 0, 9},
                             {0, 1, 0, 0, 0, 0, 9}};
    mesh.BuildTriangles();
    const MeshVertex& a = mesh.frames[0].triangles[0];
    EXPECT_EQ(a.word, kMissingColour);
    EXPECT_EQ(std::make_tuple(a.red, a.green, a.blue), std::make_tuple(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(std::make_tuple(a.normalX, a.normalY, a.normalZ), std::make_tuple(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(std::make_tuple(a.u, a.v), std::make_tuple(0.0f, 0.0f));
    // Smoothing reads the same white word and makes normals of its own.
    mesh.ComputeNormals(true, false);
    // Smoothing also marks the normals final, so a second ComputeNormals call leaves them as they
    // are.
    EXPECT_EQ(mesh.normalsFinal, 1);
}

TEST_F(MeshDataTest, ColourFlagIsSetOnlyForFramesWithAColouredVertex) {
    MeshObjectX mesh;
    mesh.frames.resize(2);
    mesh.colours = {kCommandList, 0xFFFFFF, 0x0000FF};
    // Frame 0 uses only white 0xFFFFFF, so its list needs no colour flag. In frame 1 a single
    // 0x0000FF vertex is enough to set the flag for that whole frame.
    mesh.frames[0].packed = {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 0, 1}};
    mesh.frames[1].packed = {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 2}, {0, 1, 0, 0, 0, 0, 1}};
    mesh.BuildTriangles();
    EXPECT_EQ(g_renderContext.lists[mesh.displayLists[0]].hasColor, 0);
    EXPECT_EQ(g_renderContext.lists[mesh.displayLists[1]].hasColor, 1);
    // One list run of three vertices gives three indices.
    EXPECT_EQ(g_renderContext.lists[mesh.displayLists[1]].indices.count, 3);
}

TEST_F(MeshDataTest, BoundsAreTheMeanOfTheListAndTheFarthestVertex) {
    MeshObjectX mesh;
    mesh.frames.resize(2);
    MeshFrame& f = mesh.frames[0];
    // The six vertices average to (12/6, 6/6, 6/6) = (2, 1, 1). Their squared distances from it
    // are 6, 18, 30, 6, 18 and 30, so the radius is sqrt(30), reached by both (0, 6, 0) and (0, 0,
    // 6).
    f.triangles = {Entry(0, 0, 0), Entry(6, 0, 0), Entry(0, 6, 0), Entry(0, 0, 0), Entry(6, 0, 0), Entry(0, 0, 6)};
    mesh.ComputeBounds();
    EXPECT_FLOAT_EQ(f.centre[0], 2);
    EXPECT_FLOAT_EQ(f.centre[1], 1);
    EXPECT_FLOAT_EQ(f.centre[2], 1);
    EXPECT_FLOAT_EQ(f.radius, std::sqrt(4.0f + 25 + 1));  // (0, 6, 0)
    // Frame 1 has no triangles and keeps radius 0.
    EXPECT_EQ(mesh.frames[1].radius, 0);
}

// Two strips that meet along x = 1: by position they share normals there,
// by vertex they keep their own.
MeshObjectX TwoStrips(MeshDataTest&) {
    MeshObjectX mesh;
    mesh.frames.emplace_back();
    // Packed positions 0 and 5 are the two strip commands, so the shared corner (1, 0, 0) sits at
    // position 2 in the flat strip and at 6 in the tilted one.
    mesh.frames[0].build = {Command(kCommandStrip), Entry(0, 0, 0), Entry(1, 0, 0), Entry(0, 1, 0), Entry(1, 1, 0),
                            Command(kCommandStrip), Entry(1, 0, 0), Entry(2, 0, 1), Entry(1, 1, 0), Entry(2, 1, 1)};
    mesh.Finalize();
    return mesh;
}

TEST_F(MeshDataTest, SmoothingByPositionSharesNormalsWhereStripsMeet) {
    MeshObjectX byVertex = TwoStrips(*this);
    byVertex.ComputeNormals(true, false);
    // Smoothed by vertex, the corner takes its normal from its own strip alone, and the flat and
    // tilted strips disagree.
    EXPECT_NE(byVertex.frames[0].packed[2].normal, byVertex.frames[0].packed[6].normal);
    MeshObjectX byPosition = TwoStrips(*this);
    byPosition.ComputeNormals(true, true);
    EXPECT_EQ(byPosition.frames[0].packed[2].normal, byPosition.frames[0].packed[6].normal);
    EXPECT_EQ(byPosition.displayLists.size(), 1u);  // ends with the triangle building
}

TEST_F(MeshDataTest, FinalNormalsAreNotSmoothedAgain) {
    MeshObjectX mesh = TwoStrips(*this);
    // With normalsFinal set, ComputeNormals neither smooths nor builds triangles, so no display
    // list appears.
    mesh.normalsFinal = 1;
    mesh.ComputeNormals(true, true);
    EXPECT_TRUE(mesh.displayLists.empty());
}

TEST_F(MeshDataTest, FrameCopyLeavesTheBoundingSphereBehind) {
    MeshFrame source;
    source.origin[0] = 4;
    source.radius = 9;
    source.packed.push_back({1, 2, 3, 4, 0, 0, 0});
    MeshFrame copy;
    copy.radius = 1;
    // Assignment copies the origin and the packed vertices but keeps the target's radius of 1
    // rather than taking the source's 9.
    copy = source;
    EXPECT_EQ(copy.origin[0], 4);
    EXPECT_EQ(copy.packed.size(), 1u);
    EXPECT_EQ(copy.radius, 1);
}

TEST(NormalTable, Has162DistinctUnitNormalsStartingAndEndingAsTheModelFormatHasThem) {
    std::set<std::tuple<float, float, float>> seen;
    // Each entry must have unit length within 1e-5, and the set of exact triples must reach 162,
    // so no entry repeats.
    for (const Vec3& n : kNormalTable) {
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-5);
        seen.insert({n.x, n.y, n.z});
    }
    EXPECT_EQ(seen.size(), 162u);
    EXPECT_EQ(std::make_tuple(kNormalTable[0].x, kNormalTable[0].y, kNormalTable[0].z),
              std::make_tuple(-0.525731f, 0.0f, 0.850651f));
    EXPECT_EQ(std::make_tuple(kNormalTable[1].x, kNormalTable[1].y, kNormalTable[1].z),
              std::make_tuple(-0.442863f, 0.238856f, 0.864188f));
    EXPECT_EQ(std::make_tuple(kNormalTable[161].x, kNormalTable[161].y, kNormalTable[161].z),
              std::make_tuple(-0.688191f, -0.587785f, -0.425325f));
}

TEST(NormalTable, MatchesThePublishedTableWhereItIsAtHand) {
    // The table file is looked for beside the source and then at a fixed fallback path. If neither
    // exists, the test is skipped rather than failed.
    std::ifstream file(GP2X_TEST_SOURCE_DIR "/../shared/data/md2-normals.txt");
    if (!file) file.open("/work/shared/data/md2-normals.txt");
    if (!file) GTEST_SKIP() << "the published table is not beside the source";
    std::string line;
    int i = 0;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with '#' are skipped, and every other line is one x y z
        // entry in table order.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        float x, y, z;
        words >> x >> y >> z;
        // This stops before indexing past entry 161 if the file has extra rows, and the final
        // check then demands exactly 162.
        ASSERT_LT(i, 162);
        EXPECT_EQ(std::make_tuple(kNormalTable[i].x, kNormalTable[i].y, kNormalTable[i].z), std::make_tuple(x, y, z))
            << i;
        ++i;
    }
    EXPECT_EQ(i, 162);
}

TEST(NearestNormal, PicksTheMatchingEntryAndGivesZeroForAZeroVector) {
    // A zero vector has no direction and gives entry 0. The vector (0, 0, 7) maps to the same
    // entry as (0, 0, 1), so only the direction counts.
    EXPECT_EQ(NearestNormal({0, 0, 0}), 0);
    EXPECT_EQ(NearestNormal({0, 0, 1}), 5);
    EXPECT_EQ(NearestNormal({0, 0, 7}), 5);
    EXPECT_EQ(NearestNormal(kNormalTable[161]), 161);
}

}  // namespace
