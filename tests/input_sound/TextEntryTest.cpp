// Line entry on screen: characters typed by the board's input script, one
// presented frame per round, the frames captured by the board.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "InputCommandsFixture.h"
#include "core/Engine.h"
#include "core/Services.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/UpperMemory.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/TextEntry.h"
#include "platform/pc/Board.h"
#include "platform/pc/FrameCapture.h"
#include "platform/pc/SimSettings.h"
#include "scene3d/Rainbows3D.h"
#include "support/DeathTestChild.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t kFill = 0x001F;   // the screen before the entry starts
constexpr uint16_t kWhite = 0xFFFF;  // the built-in font's glyph pixels

class TextEntryTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        setenv("GP2X_SIM_VIDEO", "headless", 1);
        setenv("GP2X_SIM_CAPTURE", captures_.Path().c_str(), 1);
        setenv("GP2X_SIM_CAPTURE_FRAMES", "all", 1);
        platform::ReloadSimSettings();
        inputtest::Script("");
        ResetInputState();

        testing::internal::CaptureStdout();
        g_gp2xScreen.Release();
        CloseUpperMemory();
        screen_ = std::make_unique<OpenGLRainbows>();
        int opened = screen_->OpenVideo(nullptr, 320, 240, 0, 60, 0, 0);
        g_screen = screen_.get();
        input_ = std::make_unique<Gp2xInput>();
        input_->Open(0, nullptr, 0);
        g_input = input_.get();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(opened, 1);
        scene_ = std::make_unique<Rainbows3D>(g_screen);
        g_scene3d = scene_.get();
        g_screen->LoadBuiltinFont(0);
        SetFont(0);
        g_exitComboEnabled = 1;

        for (int i = 0; i < 320 * 240; ++i) g_gp2xScreen.backBuffer[i] = kFill;
        first_ = platform::PresentedFrameCount();
    }

    void TearDown() override {
        unsetenv("GP2X_SIM_CAPTURE");
        unsetenv("GP2X_SIM_CAPTURE_FRAMES");
        platform::ReloadSimSettings();
        inputtest::Script("");
        ResetInputState();
        g_scene3d = nullptr;
        g_input = nullptr;
        g_screen = nullptr;
        scene_.reset();
        input_.reset();
        screen_.reset();
        testing::internal::CaptureStdout();
        g_gp2xScreen.Release();
        CloseUpperMemory();
        testing::internal::GetCapturedStdout();
    }

    // Script lines, frames counted from the entry's start: the entry's
    // round k reads its character at frame k.
    void Type(const std::string& lines) {
        std::string script;
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            std::string line = lines.substr(start, end - start);
            long frame = std::stol(line);
            script += "frame " + std::to_string(first_ + frame) + ":" + line.substr(line.find(' ')) + "\n";
            start = end + 1;
        }
        inputtest::Script(script);
    }

    // Pixel (x, y) of the frame that round k presented (round 0: the frame
    // shown before the first character is read).
    uint16_t Shown(long k, int x, int y) {
        RgbaImage image;
        const std::string path = captures_.File(platform::CaptureFileName(first_ + 1 + k));
        EXPECT_EQ(image.LoadPng(path.c_str(), -1), 1) << path;
        if (!image.pixels()) return 0;
        const uint8_t* p = image.Pixel(x, y);
        return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
    }

    // Frames presented by the rounds (the round that reads START presents
    // none).
    long RoundFrames() { return platform::PresentedFrameCount() - first_ - 1; }

    testsupport::TempDir captures_;
    std::unique_ptr<OpenGLRainbows> screen_;
    std::unique_ptr<Gp2xInput> input_;
    std::unique_ptr<Rainbows3D> scene_;
    long first_ = 0;
};

TEST_F(TextEntryTest, TypedCharactersAreAppendedUntilStart) {
    // A, nothing, A, B, the stick press, START.
    Type("1 buttons A\n2 buttons\n3 buttons A\n4 buttons B\n5 buttons PUSH\n6 buttons START");
    StringValue text("ab");
    InputTextLine(text, 10.9, 20.5);
    EXPECT_STREQ(text.CStr(), "ab,, 9");
    EXPECT_EQ(RoundFrames(), 5);
    EXPECT_FALSE(g_screen->backgrounds[3].HasPixels());

    // The line over the frozen screen at (10, 20): the comma (code 44) of
    // the built-in font has its white pixel (2, 4) of the glyph, at cell
    // pixel (3, 5); the third character cell starts at x = 10 + 16.
    EXPECT_EQ(Shown(0, 26 + 3, 20 + 5), kFill);
    EXPECT_EQ(Shown(1, 26 + 3, 20 + 5), kWhite);
    EXPECT_EQ(Shown(5, 300, 200), kFill);
}

TEST_F(TextEntryTest, CursorBlinksAfterTwentyOneIdleRounds) {
    Type("70 buttons START");
    StringValue text;
    InputTextLine(text, 0, 0);
    EXPECT_STREQ(text.CStr(), "");
    EXPECT_EQ(RoundFrames(), 69);
    // "_" (code 95): glyph row 4, columns 1 .. 3, at cell pixels (2 .. 4, 5).
    auto cursor = [&](long k) { return Shown(k, 3, 5) == kWhite; };
    EXPECT_FALSE(cursor(20));
    EXPECT_TRUE(cursor(21));
    EXPECT_TRUE(cursor(41));
    EXPECT_FALSE(cursor(42));
    EXPECT_FALSE(cursor(62));
    EXPECT_TRUE(cursor(63));
    // The caller's text never holds the cursor.
    EXPECT_EQ(text.Length(), 0u);
}

TEST_F(TextEntryTest, FileNameAndNumber) {
    Type("1 buttons A\n2 buttons START");
    StringValue name = RequestFileName();
    EXPECT_STREQ(name.CStr(), "File:,");

    first_ = platform::PresentedFrameCount();
    Type("1 buttons PUSH\n2 buttons\n3 buttons PUSH\n4 buttons START");
    EXPECT_EQ(InputNumber(5, 5), 99.0);

    // START still held from the last entry types nothing: it has to be
    // released and pressed again.
    first_ = platform::PresentedFrameCount();
    Type("1 buttons START\n3 buttons\n4 buttons START");
    EXPECT_EQ(InputNumber(5, 5), 0.0);
    EXPECT_EQ(RoundFrames(), 3);
}

using TextEntryDeathTest = TextEntryTest;

TEST_F(TextEntryDeathTest, ExitCombinationEndsTheEntry) {
    Type("3 buttons VOL+,VOL-");
    EXPECT_EXIT(
        {
            testsupport::EndChildBeforeTheParentsExitHandlers();
            StringValue text;
            InputTextLine(text, 0, 0);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
