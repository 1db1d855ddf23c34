// ";KMW" scene files: models and textures named relative to the scene, the
// INI rules, texture numbers, archives and hostile scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SceneTestSupport.h"
#include "files/IniStore.h"
#include "files/PathResolver.h"
#include "scene3d/ObjectCollisionCommands.h"
#include "scene3d/ObjectCommands.h"
#include "scene3d/SceneFile.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

class SceneFileTest : public SceneTest {
protected:
    // Each test resolves names through its own resolver, and the binary cube's bytes are read once
    // so that tests can write copies under other names.
    void SetUp() override {
        SceneTest::SetUp();
        g_generalResolver = &resolver_;
        cube_ = ReadFile(BinaryCubePath());
    }
    void TearDown() override {
        // The global pointer is cleared before the base teardown, so it never outlives resolver_.
        g_generalResolver = nullptr;
        SceneTest::TearDown();
    }
    PathResolver resolver_;
    std::string cube_;
};

TEST_F(SceneFileTest, LoadsEveryObjectFromTheScenesFolderWithItsTextureNumbers) {
    std::filesystem::create_directories(Path("data/scenes"));
    WriteFile(Path("data/scenes/Chair.KMD"), cube_);
    WriteFile(Path("data/scenes/table.kmd"), ReadFile(TextCubePath()));
    // Several rules meet here. [TEXTURES] and COUNT match in any case, count=3.9 yields three
    // objects, and the second [objects] section is ignored. Chair.KMD is found as chair.kmd, and
    // missing.kmd still takes a mesh slot.
    WriteFile(Path("data/scenes/room.scn"),
              ";KMW\r\n[TEXTURES]\r\nCOUNT=2\r\n1=wood.bmp\r\n[objects]\r\ncount=3.9\r\n1=chair.kmd\r\n1ta=1\r\n"
              "1tb=0\r\n2=table.kmd\r\n2ta=3\r\n2tb=-4\r\n3=missing.kmd\r\n[objects]\r\ncount=1\r\n");
    std::string log;
    EXPECT_EQ(Load("data/scenes/room.scn", 2, &log), 1);
    const ObjectSlot& slot = scene_.slots[2];
    EXPECT_EQ(slot.used, 1);
    EXPECT_EQ(slot.scene, 1);
    EXPECT_EQ(slot.textureIds.count, 2);
    ASSERT_EQ(slot.MeshCount(), 3);
    // Each cube gives 36 entries in triangles, while CountObjectFacesCommand reports 12 per cube,
    // so 24 for the two that loaded.
    EXPECT_EQ(slot.meshes[0].frames.at(0).triangles.size(), 36u);
    EXPECT_EQ(slot.meshes[1].frames.at(0).triangles.size(), 36u);
    EXPECT_TRUE(slot.meshes[2].frames.empty());
    // The ta values 1 and 3 come out as 0 and 2, while the tb values 0 and -4 are kept as written.
    EXPECT_EQ(std::make_pair(slot.meshes[0].textureA, slot.meshes[0].textureB), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(slot.meshes[1].textureA, slot.meshes[1].textureB), std::make_pair(2, -4));
    EXPECT_EQ(CountObjectFacesCommand(2), 24);
}

TEST_F(SceneFileTest, BareNamesReadFromTheCurrentFolderAndBackslashesCutTheFolder) {
    WriteFile(Path("cube.kmd"), cube_);
    WriteFile(Path("bare.kmw"), ";KMW\n[objects]\ncount=1\n1=cube.kmd\n");
    EXPECT_EQ(Load("bare.kmw", 1), 1);
    EXPECT_EQ(CountObjectFacesCommand(1), 12);
    // On this system a backslash is part of a file name: the scene
    // "sub\win.kmw" names its models "sub\<name>".
    WriteFile(Path("sub\\cube.kmd"), cube_);
    WriteFile(Path("sub\\win.kmw"), ";KMW\n[objects]\ncount=1\n1=cube.kmd\n");
    // With the bare copy removed, the second load can succeed only through the scene's own prefix,
    // sub\cube.kmd.
    std::filesystem::remove(Path("cube.kmd"));
    EXPECT_EQ(Load("sub\\win.kmw", 1), 1);
    EXPECT_EQ(CountObjectFacesCommand(1), 12);
}

TEST_F(SceneFileTest, AnEmptySceneIsAUsedSceneWithoutMeshes) {
    // Slot 3 holds a cube first, so the empty scene must replace its meshes rather than add to
    // them.
    ASSERT_EQ(Load(BinaryCubePath(), 3), 1);
    WriteFile(Path("empty.kmw"), ";KMW");
    EXPECT_EQ(Load("empty.kmw", 3), 1);
    EXPECT_EQ(scene_.slots[3].used, 1);
    EXPECT_EQ(scene_.slots[3].scene, 1);
    EXPECT_EQ(scene_.slots[3].MeshCount(), 0);
    EXPECT_EQ(scene_.slots[3].textureIds.count, 0);
}

TEST_F(SceneFileTest, SceneValuesAreFoundIgnoringCaseInTheFirstSectionOfTheName) {
    WriteFile(Path("v.kmw"), ";KMW\n[Objects]\nCount=2\n[objects]\ncount=5\n");
    IniStore store;
    StringValue name("v.kmw");
    store.Load(name);
    // OBJECTS finds [Objects] and count finds Count, returning 2 from the first section rather
    // than 5 from the later one; a missing key or section gives NO_DATA.
    EXPECT_STREQ(GetSceneValue(store, StringValue("OBJECTS"), StringValue("count")).CStr(), "2");
    EXPECT_STREQ(GetSceneValue(store, StringValue("objects"), StringValue("1")).CStr(), "NO_DATA");
    EXPECT_STREQ(GetSceneValue(store, StringValue("textures"), StringValue("count")).CStr(), "NO_DATA");
}

TEST_F(SceneFileTest, SceneAndModelsComeFromTheDataArchive) {
    // Only the archive holds them: the scene is read from the temporary file
    // its own lookup made, then each model from its own.
    const std::string scene = ";KMW\n[objects]\ncount=2\n1=chair.kmd\n2=chair.kmd\n";
    // The archive is the only source of both files. Both object entries name chair.kmd, so the
    // same model loads twice, at 12 faces each; the printed log is captured and discarded.
    WriteFile(Path("game.gpe"), filestest::BuildArchive({{"room.kmw", filestest::StoredForm(scene)},
                                                         {"chair.kmd", filestest::StoredForm(cube_)}},
                                                        false, "PROGRAM"));
    resolver_.Reinitialise("game.gpe");
    StringValue name("room.kmw");
    double result = 0;
    filestest::CaptureLog([&] { result = LoadObjectCommand(name, 4); });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(scene_.slots[4].MeshCount(), 2);
    EXPECT_EQ(CountObjectFacesCommand(4), 24);
}

TEST_F(SceneFileTest, AnyFileStartingWithTheTagIsAScene) {
    // The explicit length of 30 keeps the embedded NUL bytes in the string, and the .kmd extension
    // does not stop the tag from making the file a scene.
    WriteFile(Path("odd.kmd"), ";KMW" + std::string("\x00\xFF\x17\xB3\xC6\x00[objects]\ncount=1\n1=odd.kmd\n", 30));
    EXPECT_EQ(Load("odd.kmd", 1), 1);
    EXPECT_EQ(scene_.slots[1].scene, 1);
}

struct BadScene {
    const char* name;
    std::string text;
    int meshes;  // meshes the slot ends with
};

// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const BadScene& s, std::ostream* os) { *os << s.name; }

// Deriving from SceneFileTest gives each case the temporary folder and the resolver.
class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, LoadsWhatItCanAndNothingElse) {
    WriteFile(Path("bad.kmw"), GetParam().text);
    std::string log;
    // Every bad scene still loads with result 1 and a used slot, but no case may end with a face:
    // meshes that failed stay empty.
    EXPECT_EQ(Load("bad.kmw", 1, &log), 1);
    EXPECT_EQ(scene_.slots[1].used, 1);
    EXPECT_EQ(scene_.slots[1].MeshCount(), GetParam().meshes);
    EXPECT_EQ(CountObjectFacesCommand(1), 0);
}

// Counts that are too large or below zero leave no meshes, while an object line naming the scene,
// a folder or an overlong name keeps one empty mesh; the case names become the test names.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadScene{"HugeObjectCount", ";KMW\n[objects]\ncount=2000000000\n", 0},
        BadScene{"HugeTextureCount", ";KMW\n[textures]\ncount=1e300\n[objects]\ncount=1\n", 0},
        BadScene{"NegativeCounts", ";KMW\n[textures]\ncount=-5\n[objects]\ncount=-1\n", 0},
        BadScene{"ObjectNamingTheSceneItself", ";KMW\n[objects]\ncount=1\n1=bad.kmw\n", 1},
        BadScene{"ObjectNamingAFolder", ";KMW\n[objects]\ncount=1\n1=.\n", 1},
        BadScene{"TextureNamingTheScene", ";KMW\n[textures]\ncount=1\n1=bad.kmw\n", 0},
        BadScene{"NamesLongerThanAPath", ";KMW\n[objects]\ncount=1\n1=" + std::string(3000, 'n') + "\n", 1},
        BadScene{"LinesLongerThanTheLineBuffer", ";KMW\n[objects]\ncount=1\n" + std::string(5000, '1') + "\n", 1},
        BadScene{"BinaryAfterTheTag", ";KMW" + std::string(200, '\xFF') + "\n\0\0[objects\ncount", 0}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.name); });

}  // namespace
