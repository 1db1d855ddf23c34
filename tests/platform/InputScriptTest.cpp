// Reading input scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/ButtonLines.h"
#include "platform/pc/InputScript.h"
#include "support/TestSupport.h"

namespace {

using platform::InputScriptEvent;
using Kind = InputScriptEvent::Kind;

// Case ("FRAME", "Buttons"), a space before the colon, CRLF endings, trailing "#" comments, blank
// lines and names split by commas or spaces are all accepted. A bare "buttons" gives a word of
// zero, meaning every button released.
TEST(InputScript, ReadsButtonsTouchesAndReleases) {
    std::vector<std::string> errors;
    platform::InputScript s = platform::ParseInputScript(
        "# title screen\n"
        "frame 0: buttons\n"
        "frame 120: buttons A,B,UP   # deal\r\n"
        "\n"
        "FRAME 121 : Buttons vol+, VOL-  push\n"
        "frame 122: buttons 0x3000\n"
        "frame 200: touch 160 120\n"
        "frame 205 release\n"
        "frame 206:buttons A B\n",
        &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(s.events.size(), 7u);
    EXPECT_EQ(s.events[0].frame, 0);
    EXPECT_EQ(s.events[0].kind, Kind::Buttons);
    EXPECT_EQ(s.events[0].lines, 0u);
    EXPECT_EQ(s.events[1].frame, 120);
    EXPECT_EQ(s.events[1].lines, platform::kLineA | platform::kLineB | platform::kLineUp);
    // "vol+, VOL-  push" mixes a comma and plain spaces as separators, so the three names combine
    // into one word.
    EXPECT_EQ(s.events[2].lines, platform::kLineVolUp | platform::kLineVolDown | platform::kLineStickPress);
    // A number is taken as the raw bit word: 0x3000 is bits 12 and 13, which are the A and B lines
    // in the name table below.
    EXPECT_EQ(s.events[3].lines, 0x3000u);
    EXPECT_EQ(s.events[4].kind, Kind::Touch);
    EXPECT_EQ(s.events[4].frame, 200);
    EXPECT_EQ(s.events[4].x, 160);
    EXPECT_EQ(s.events[4].y, 120);
    // "frame 205 release" has no colon and is still read. In the bad-lines test, the lines
    // rejected with colon messages put the colon in the wrong place.
    EXPECT_EQ(s.events[5].kind, Kind::Release);
    EXPECT_EQ(s.events[5].frame, 205);
    EXPECT_EQ(s.events[6].frame, 206);
    EXPECT_EQ(s.events[6].lines, platform::kLineA | platform::kLineB);
}

// Each name is one bit, from UP at bit 0 to PUSH at bit 18. Matching ignores case and hyphens, and
// VolUp, voldown and stick are aliases. Decimal or 0x numbers give the word directly, up to 32
// bits.
TEST(InputScript, EveryButtonName) {
    const std::pair<const char*, uint32_t> names[] = {
        {"UP", 1u << 0},     {"up-left", 1u << 1},    {"LEFT", 1u << 2},   {"down-left", 1u << 3},
        {"DOWN", 1u << 4},   {"DownRight", 1u << 5},  {"RIGHT", 1u << 6},  {"UPRIGHT", 1u << 7},
        {"START", 1u << 8},  {"SELECT", 1u << 9},     {"L", 1u << 10},     {"R", 1u << 11},
        {"a", 1u << 12},     {"B", 1u << 13},         {"X", 1u << 14},     {"Y", 1u << 15},
        {"VOL+", 1u << 16},  {"VolUp", 1u << 16},     {"VOL-", 1u << 17},  {"voldown", 1u << 17},
        {"PUSH", 1u << 18},  {"stick", 1u << 18},     {"7", 7u},           {"0xFFFFFFFF", 0xFFFFFFFFu},
    };
    for (auto [name, lines] : names) {
        uint32_t got = 0;
        EXPECT_TRUE(platform::ButtonLinesForName(name, &got)) << name;
        EXPECT_EQ(got, lines) << name;
    }
    uint32_t got = 0;
    // Rejected in turn: an empty name, a near miss, a hex value one past 32 bits, digits with
    // trailing junk, a negative number, and VOL without its sign.
    for (const char* bad : {"", "UPP", "0x100000000", "12z", "-1", "VOL"})
        EXPECT_FALSE(platform::ButtonLinesForName(bad, &got)) << bad;
}

TEST(InputScript, BadLinesAreReportedOnceAndSkipped) {
    std::vector<std::string> errors;
    platform::InputScript s = platform::ParseInputScript(
        "frame 1: buttons A\n"
        "frame x: buttons A\n"
        "frame -3: buttons A\n"
        "frame 2: buttons A,JUMP\n"
        "frame 3: touch 10\n"
        "frame 4: touch 10 20 30\n"
        "frame 5: release now\n"
        "frame 6: dance\n"
        "buttons A\n"
        "frame 7\n"
        "frame 99999999999999999999: buttons\n"
        "frame 9 touch 1:2\n"
        "frame: 10 release\n"
        "frame 8: touch 1 2\n",
        &errors);
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].frame, 1);
    EXPECT_EQ(s.events[1].frame, 8);
    ASSERT_EQ(errors.size(), 12u);
    EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[2].find("JUMP"), std::string::npos) << errors[2];
    EXPECT_EQ(errors[9].rfind("line 11: ", 0), 0u) << errors[9];
    EXPECT_NE(errors[10].find("colon"), std::string::npos) << errors[10];
    EXPECT_NE(errors[11].find("colon"), std::string::npos) << errors[11];
}

// The sort by frame is stable: the frame-5 touch and release keep their written order, as do B and
// A at frame 10. A null error list is accepted.
TEST(InputScript, EventsAreOrderedByFrameKeepingTheOrderWithinAFrame) {
    platform::InputScript s = platform::ParseInputScript(
        "frame 10: buttons B\nframe 5: touch 1 1\nframe 10: buttons A\nframe 5: release\n", nullptr);
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].kind, Kind::Touch);
    EXPECT_EQ(s.events[1].kind, Kind::Release);
    EXPECT_EQ(s.events[2].lines, platform::kLineB);
    EXPECT_EQ(s.events[3].lines, platform::kLineA);
}

// Loading prints one stderr line per bad line and keeps the good events. An unreadable file gives
// an empty script and a single message with the path and the system's error text.
TEST(InputScript, LoadingAFileReportsItsBadLinesOnStandardError) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("script.txt"), "frame 1: buttons A\nframe 2: fly\n");
    testing::internal::CaptureStderr();
    platform::InputScript s = platform::LoadInputScript(dir.File("script.txt"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.events.size(), 1u);
    EXPECT_EQ(testsupport::Lines(err).size(), 1u);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;

    testing::internal::CaptureStderr();
    s = platform::LoadInputScript(dir.File("missing.txt"));
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(err, "input script " + dir.File("missing.txt") + ": cannot be read (No such file or directory)\n");
}

}  // namespace
