// A headless run of the built program, with its own folder as working data:
// the start-up frame shows "Loading..." centred in the font from
// "smalfont.bmp", as drawn independently from that font picture.
#include <gtest/gtest.h>

#include <string>

#include "ImageTestSupport.h"
#include "support/TestSupport.h"

namespace {

using imagetest::RawPicture;

bool AllBlack(const RawPicture& p) {
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        if (p.rgba[i] != 0 || p.rgba[i + 1] != 0 || p.rgba[i + 2] != 0) return false;
    }
    return true;
}

TEST(LoadingScreen, StartUpShowsLoadingCentredInTheDefaultFont) {
    testsupport::TempDir dir;
    const std::string frames = dir.File("frames");
    const testsupport::ProcessResult run = testsupport::RunProcess(
        GP2X_PROGRAM_PATH, {},
        {{"GP2X_SIM_VIDEO", "headless"},
         {"GP2X_SIM_CLOCK", "virtual"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"GP2X_SIM_FRAMES", "6"},
         {"GP2X_SIM_CAPTURE", frames},
         {"GP2X_SIM_CAPTURE_FRAMES", "all"}},
        GP2X_DATA_DIR);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Init OK\n"), std::string::npos) << run.output;

    // "Loading..." in hexadecimal, centred both ways.
    ASSERT_TRUE(imagetest::RunHelper("font_text_reference.py",
                                     {"render", std::string(GP2X_DATA_DIR) + "/smalfont.bmp", "0",
                                      dir.File("expected.rgba"), "c,c,4c6f6164696e672e2e2e"}));
    const RawPicture expected = imagetest::ReadExpected(dir.File("expected.rgba"));
    ASSERT_FALSE(AllBlack(expected));

    // The first frame that shows anything is the start-up frame.
    for (int frame = 1; frame <= 6; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        ASSERT_TRUE(testsupport::FileExists(frames + name)) << name;
        const RawPicture shown = imagetest::DecodeWithPil(frames + name, dir.File("shown.rgba"));
        if (AllBlack(shown)) continue;
        EXPECT_EQ(shown.width, 320);
        EXPECT_EQ(shown.height, 240);
        EXPECT_TRUE(shown.rgba == expected.rgba) << "frame " << frame << " differs from the expected rendering";
        return;
    }
    FAIL() << "no frame shows anything";
}

}  // namespace
