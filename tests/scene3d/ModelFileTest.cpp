// The binary and text model files: the script-made unit cube, round trips
// through the writer, and malformed or hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "core/NumberArray.h"
#include "scene3d/ObjectCollisionCommands.h"
#include "scene3d/ObjectCommands.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Writes v as four little-endian bytes, lowest first, so Le32(3) is 03 00 00 00.
std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// A binary file opens with these four magic bytes and these eight version bytes, and the reader
// compares both as raw bytes.
const std::string kMagic = Le32(0x00C6B317);
const std::string kVersion = std::string("\x52\xB8\x1E\x85\xEB\x51\xF0\x3F", 8);

// A binary header with the given counts.
std::string Header(int32_t frames, int32_t words, int32_t pairs) {
    // The three counts follow in the order frames, words, pairs. A negative count keeps its
    // two's-complement bits, so Le32(-1) is FF FF FF FF.
    return kMagic + kVersion + Le32(static_cast<uint32_t>(frames)) + Le32(static_cast<uint32_t>(words)) +
           Le32(static_cast<uint32_t>(pairs));
}

using ModelFileTest = SceneTest;

TEST_F(ModelFileTest, BinaryCubeLoadsAsWritten) {
    // The cube has the list command plus six face colours, 37 texture pairs (one for each packed
    // position: the command and 36 vertices), and normals that load as final.
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    const ObjectSlot& slot = scene_.slots[1];
    EXPECT_EQ(slot.used, 1);
    EXPECT_EQ(slot.scene, 0);
    const MeshObjectX& mesh = slot.meshes.at(0);
    EXPECT_EQ(mesh.colours, (std::vector<uint32_t>{kCommandList, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF,
                                                    0xFFFF00}));
    EXPECT_EQ(mesh.u.size(), 37u);
    EXPECT_EQ(mesh.normalsFinal, 1);
    const MeshFrame& f = Frame0(1);
    ASSERT_EQ(f.triangles.size(), 36u);
    // The first triangle of the +z face, red, facing out.
    const MeshVertex& a = f.triangles[0];
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.z), std::make_tuple(-0.5f, -0.5f, 0.5f));
    EXPECT_EQ(std::make_tuple(a.normalX, a.normalY, a.normalZ), std::make_tuple(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(a.word, 0x0000FFu);
    EXPECT_EQ(f.triangles[2].v, -1.0f);  // corner (1, 1) of the face; v stored negated
    // The cube spans -0.5 .. 0.5 on each axis around the origin, so every corner lies sqrt(0.75)
    // from the centre.
    EXPECT_FLOAT_EQ(f.radius, std::sqrt(0.75f));
    // 36 triangle vertices give 12 faces.
    EXPECT_EQ(CountObjectFacesCommand(1), 12);
}

TEST_F(ModelFileTest, TextCubeLoadsIntoTheSameFacesWithinOneQuantisationStep) {
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    ASSERT_EQ(Load(TextCubePath(), 2), 1);
    const MeshFrame& binary = Frame0(1);
    const MeshFrame& text = Frame0(2);
    ASSERT_EQ(text.triangles.size(), binary.triangles.size());
    for (size_t i = 0; i < text.triangles.size(); ++i) {
        // Each axis spans 1, so one quantisation step is 1/255. Positions may differ by that much,
        // but words and texture pairs must match exactly.
        EXPECT_NEAR(text.triangles[i].x, binary.triangles[i].x, 1.0 / 255) << i;
        EXPECT_NEAR(text.triangles[i].y, binary.triangles[i].y, 1.0 / 255) << i;
        EXPECT_NEAR(text.triangles[i].z, binary.triangles[i].z, 1.0 / 255) << i;
        EXPECT_EQ(text.triangles[i].word, binary.triangles[i].word) << i;
        EXPECT_EQ(text.triangles[i].u, binary.triangles[i].u) << i;
        EXPECT_EQ(text.triangles[i].v, binary.triangles[i].v) << i;
    }
}

TEST_F(ModelFileTest, SavingALoadedCubeWritesTheSameBytes) {
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    // The saved copy must equal the source file byte for byte.
    EXPECT_EQ(SaveObjectCommand(StringValue("copy.kmd"), 1), 1);
    EXPECT_EQ(ReadFile(Path("copy.kmd")), ReadFile(BinaryCubePath()));
}

TEST_F(ModelFileTest, BuiltTextAndBinaryModelsComeBackFromTheirSavedFiles) {
    // A built strip, the text cube and the binary cube: save, load, compare.
    SetNormalsMode(2);
    // Slot 3 holds a built strip of four coloured vertices, slot 4 the text cube and slot 5 the
    // binary cube. Each is saved and then loaded back into slot 10 + n, so the original stays in
    // place for the comparison.
    BeginObjectCommand(3);
    AddVertexCommand(0, 0, 0, 0, 0, 0x0000FF);
    AddVertexCommand(1, 0, 0, 1, 0, 0x00FF00);
    AddVertexCommand(0, 1, 0.5, 0, 1, 0xFF0000);
    AddVertexCommand(1, 1, 0.25, 1, 1, 0x0000FF);
    FinishObjectCommand();
    ASSERT_EQ(Load(TextCubePath(), 4), 1);
    ASSERT_EQ(Load(BinaryCubePath(), 5), 1);
    for (int slot : {3, 4, 5}) {
        const std::string name = "model" + std::to_string(slot) + ".KMD";
        ASSERT_EQ(SaveObjectCommand(StringValue(name.c_str()), slot), 1) << slot;
        StringValue loadName(name.c_str());
        ASSERT_EQ(LoadObjectCommand(loadName, 10 + slot), 1) << slot;
        const MeshObjectX& before = scene_.slots[slot].meshes[0];
        const MeshObjectX& after = scene_.slots[10 + slot].meshes[0];
        EXPECT_EQ(after.colours, before.colours) << slot;
        EXPECT_EQ(after.u, before.u) << slot;
        EXPECT_EQ(after.v, before.v) << slot;
        ASSERT_EQ(after.frames.size(), before.frames.size()) << slot;
        const MeshFrame& a = after.frames[0];
        const MeshFrame& b = before.frames[0];
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(a.origin[axis], b.origin[axis]) << slot;
            EXPECT_EQ(a.scale[axis], b.scale[axis]) << slot;
        }
        ASSERT_EQ(a.packed.size(), b.packed.size()) << slot;
        // The packed vertices must match exactly, including the normal and colour indices.
        // Triangles are compared only by count.
        for (size_t k = 0; k < a.packed.size(); ++k) {
            const PackedVertex& p = a.packed[k];
            const PackedVertex& q = b.packed[k];
            EXPECT_EQ(std::make_tuple(p.x, p.y, p.z, p.normal, p.colourIndex),
                      std::make_tuple(q.x, q.y, q.z, q.normal, q.colourIndex))
                << slot << " vertex " << k;
        }
        EXPECT_EQ(a.triangles.size(), b.triangles.size()) << slot;
    }
}

TEST_F(ModelFileTest, SavingReplacesAFileWhoseNameDiffersOnlyInCase) {
    // A file whose name differs only in case already exists. Saving must overwrite that file
    // rather than create a second one beside it.
    WriteFile(Path("Cube.kmd"), "old");
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    EXPECT_EQ(SaveObjectCommand(StringValue("cube.KMD"), 1), 1);
    EXPECT_EQ(ReadFile(Path("Cube.kmd")), ReadFile(BinaryCubePath()));
    EXPECT_FALSE(testsupport::FileExists(Path("cube.KMD")));
}

TEST_F(ModelFileTest, SavingNothingOrWhereNothingCanBeWrittenReportsFailure) {
    // Slot 7 was never filled, so nothing is saved and no file appears.
    EXPECT_EQ(SaveObjectCommand(StringValue("empty.kmd"), 7), 0);
    EXPECT_FALSE(testsupport::FileExists(Path("empty.kmd")));
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    double result = 1;
    // Writing into a directory that does not exist fails, and the log names the file.
    const std::string log = filestest::CaptureLog([&] { result = SaveObjectCommand(StringValue("no/such/x.kmd"), 1); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(log.find("can't write to file: no/such/x.kmd"), std::string::npos) << log;
    // 4096 is past the last slot number.
    EXPECT_EQ(SaveObjectCommand(StringValue("x.kmd"), 4096), 0);
}

TEST_F(ModelFileTest, AFailedLoadEmptiesTheSlotItReplaced) {
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    // A file in neither format fails to load, and the slot that held the cube ends up empty rather
    // than keeping the old model.
    WriteFile(Path("bad.kmd"), "nothing of a model");
    EXPECT_EQ(Load("bad.kmd", 1), 0);
    EXPECT_EQ(scene_.slots[1].used, 0);
    EXPECT_EQ(CountObjectFacesCommand(1), 0);
    StringValue missing("missing.kmd");
    // A missing file fails too; its log output is captured and not checked.
    const std::string log = filestest::CaptureLog([&] { EXPECT_EQ(LoadObjectCommand(missing, 1), 0); });
    // Slot 4096 is out of range, so the load fails whatever the file holds.
    EXPECT_EQ(Load("missing.kmd", 4096), 0);
}

TEST_F(ModelFileTest, AModelWithoutFramesOrVerticesIsNotLoaded) {
    // With zero frames and zero words there is nothing to load. The load fails without logging an
    // error.
    WriteFile(Path("none.kmd"), Header(0, 0, 0));
    std::string log;
    EXPECT_EQ(Load("none.kmd", 1, &log), 0);
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    WriteFile(Path("text.kmd"), "KMDA 1.1 0 0 0");
    EXPECT_EQ(Load("text.kmd", 1), 0);
    // Negative counts read as no entries, so this load also fails without an error.
    WriteFile(Path("negative.kmd"), Header(-1, -5, -9));
    EXPECT_EQ(Load("negative.kmd", 1, &log), 0);
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

TEST_F(ModelFileTest, TextTokensCommentsCountsAndColoursReadAsWritten) {
    // "3#" reads as 3; 3.9 as 3; colours 256 and 300 as bytes 0 and 44; a
    // version 1.0 vertex has three numbers; a long comment is skipped whole.
    const std::string text = "KMDA 1.0 # " + std::string(3000, 'c') + " 1 2\n"
                             "0\n"
                             "1 256 300 -1 3.9 0 0 1 0 2 0\n"
                             "1 3# three vertices\n"
                             "0 0 0  1 0 0  0 1 0\n";
    // After the version and the comment line, 0 is the pair count. Then comes one polygon with
    // colour 256 300 -1, corner count 3.9 and three vertex/pair index pairs, then one frame of
    // three vertices.
    WriteFile(Path("t.kmd"), text);
    ASSERT_EQ(Load("t.kmd", 1), 1);
    EXPECT_EQ(Frame0(1).triangles.size(), 3u);
    // Colour numbers fill the word from the low byte up: 256 wraps to 00, 300 to 2C and -1 to FF,
    // giving 0xFF2C00.
    EXPECT_EQ(Frame0(1).triangles[0].word, 0xFF2C00u);
}

TEST_F(ModelFileTest, TextFileEndingEarlyGivesZeroVerticesAndNoFurtherFrames) {
    // Vertices 1 and 2 of the frame are missing: they read as (0, 0, 0).
    WriteFile(Path("short.kmd"), "KMDA 1.0 0 1 255 0 0 3 0 0 1 0 2 0 1 3 4 4 4");
    ASSERT_EQ(Load("short.kmd", 1), 1);
    const std::vector<MeshVertex>& t = Frame0(1).triangles;
    ASSERT_EQ(t.size(), 3u);
    // Within one quantisation step (4 / 255).
    EXPECT_NEAR(t[0].x, 4.0f, 0.016f);
    EXPECT_NEAR(t[1].x, 0.0f, 0.016f);
    EXPECT_NEAR(t[2].z, 0.0f, 0.016f);
    // A second frame the file ends before would have no vertex for the
    // corners: refused.
    WriteFile(Path("cut.kmd"), "KMDA 1.0 0 1 255 0 0 3 0 0 1 0 2 0 2 3 0 0 0 1 0 0 0 1 0");
    std::string log;
    EXPECT_EQ(Load("cut.kmd", 1, &log), 0);
    EXPECT_NE(log.find("# read error"), std::string::npos) << log;
    // Frames without corners past the end are not made: nothing to load.
    WriteFile(Path("frames.kmd"), "KMDA 1.0 0 0 1000000");
    EXPECT_EQ(Load("frames.kmd", 1, &log), 0);
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    MeshObjectX mesh;
    // MeshObjectX::Load itself succeeds and leaves no frames; only the slot-level load refuses a
    // mesh with nothing in it.
    EXPECT_EQ(mesh.Load("frames.kmd"), 1);
    EXPECT_TRUE(mesh.frames.empty());
}

// One malformed file: its test name, its exact bytes, and text the log must contain. An empty log
// string matches any output.
struct BadFile {
    const char* name;
    std::string bytes;
    const char* log;  // expected in the output
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class BadModelFileTest : public SceneTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadModelFileTest, FailsCleanlyAndLeavesTheSlotEmpty) {
    // The cube is loaded first, so each case also shows that a failed load empties the slot it
    // replaced.
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    WriteFile(Path("bad.kmd"), GetParam().bytes);
    std::string log;
    EXPECT_EQ(Load("bad.kmd", 1, &log), 0);
    EXPECT_NE(log.find(GetParam().log), std::string::npos) << log;
    EXPECT_EQ(scene_.slots[1].used, 0);
    EXPECT_EQ(CountObjectFacesCommand(1), 0);
}

// A frame header for three vertices: the vertex count followed by 24 zero bytes.
const std::string kFrameHeader = Le32(3) + std::string(24, '\0');

// The cases cover an empty file and a cut magic, wrong or reordered version bytes, counts far past
// the file's end, short vertex data, bad text magic and versions, out-of-range corner indices,
// huge text counts, and NaN counts, which read as no entries.
INSTANTIATE_TEST_SUITE_P(
    Files, BadModelFileTest,
    ::testing::Values(
        BadFile{"Empty", "", "# read error\nbad.kmd\n"},
        BadFile{"ThreeBytes", "\x17\xB3\xC6", "# read error"},
        BadFile{"MagicOnly", kMagic, "Wrong .kmd version."},
        BadFile{"SwappedVersionHalves", kMagic + std::string("\xEB\x51\xF0\x3F\x52\xB8\x1E\x85", 8) + Le32(0) +
                                            Le32(0) + Le32(0),
                "Wrong .kmd version.\n# read error"},
        BadFile{"FrameCountPastTheFile", Header(0x7FFFFFFF, 0, 0), "# read error"},
        BadFile{"WordCountPastTheFile", Header(1, 0x7FFFFFFF, 0) + kFrameHeader, "# read error"},
        BadFile{"PairCountPastTheFile", Header(1, 0, 0x40000000) + kFrameHeader, "# read error"},
        BadFile{"VertexCountPastTheFile", Header(1, 1, 0) + Le32(0xFFFFFFFF) + Le32(0x7FFFFFFF) +
                                              std::string(24, '\0'),
                "# read error"},
        BadFile{"VertexBytesCutShort", Header(1, 0, 0) + kFrameHeader + std::string(14, '\1'), "# read error"},
        BadFile{"TextMagicInLowerCase", "kmda 1.1 0 0 0", "# read error"},
        BadFile{"TextVersionAbove1_1", "KMDA 1.2 0 0 0", "# read error"},
        BadFile{"TextWithoutAnyToken", " \n\t# nothing\n", "# read error"},
        BadFile{"TextMagicLongerThanTheTokenBuffer", "KMDA" + std::string(5000, 'A') + " 1.1", "# read error"},
        BadFile{"TextVertexIndexPastTheFrame", "KMDA 1.0 0 1 255 0 0 3 0 0 1 0 3 0 1 3 0 0 0 1 0 0 0 1 0",
                "# read error"},
        BadFile{"TextNegativeVertexIndex", "KMDA 1.0 0 1 255 0 0 3 0 0 1 0 -1 0 1 3 0 0 0 1 0 0 0 1 0",
                "# read error"},
        BadFile{"TextPairIndexPastThePairs", "KMDA 1.0 1 0 0 1 255 0 0 3 0 0 1 1 2 0 1 3 0 0 0 1 0 0 0 1 0",
                "# read error"},
        BadFile{"TextHugePairCount", "KMDA 1.0 2000000000", "# read error"},
        BadFile{"TextHugeFrameCountOverPolygons", "KMDA 1.0 0 1 0 0 0 3 0 0 1 0 2 0 2000000", "# read error"},
        BadFile{"TextHugeCountOfEmptyFrames", "KMDA 1.0 0 0 2000000", "# read error"},
        BadFile{"TextNaNCountsReadAsNoEntries", "KMDA 1.0 nan nan nan", ""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
