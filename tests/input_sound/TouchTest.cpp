// The touchscreen: calibration file, sample averaging and the 32 ms cache
// (under the virtual clock).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FakeDevices.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/TouchCalibration.h"
#include "platform/Clock.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/VirtualClock.h"
#include "support/TestSupport.h"

namespace {

using fakedev::Fake;
using fakedev::Sample;

// Switches the simulator's settings to the virtual clock, reloading them only when it is not
// already on. The sleeps in these tests then move the clock that the 32 ms touch cache is measured
// against.
void UseVirtualClock() {
    if (platform::ClockIsVirtual()) return;
    setenv("GP2X_SIM_CLOCK", "virtual", 1);
    platform::ReloadSimSettings();
}

// Lets the touch cache of an earlier query run out.
void ExpireTouchCache() { platform::SleepNanoseconds(40'000'000); }

// P is a pressed stylus with pressure 400 at raw (x, y), Up a sample with no pressure, and Fail a
// read that fails. The averaging test shows that Up and Fail each use up a read but add nothing to
// the average.
Sample P(uint16_t x, uint16_t y) { return {400, x, y}; }
Sample Up() { return {0, 0, 0}; }
Sample Fail() { return {0, 0, 0, true}; }

class TouchTest : public testing::Test {
protected:
    // Opens the input on the fake devices with its printed output swallowed. It then lets the
    // cache run out, so each test's first GetMouseState reads the queued samples and the read
    // counts start from there.
    void SetUp() override {
        UseVirtualClock();
        fakedev::InstallFakes(true, true);
        testing::internal::CaptureStdout();
        input.Open(0, nullptr, 1);
        testing::internal::GetCapturedStdout();
        ExpireTouchCache();
    }
    void TearDown() override {
        // g_touchCalibration is global and several tests overwrite it, so it goes back to its
        // defaults before the next test.
        g_touchCalibration = TouchCalibration();
        fakedev::RestoreBoardDevices();
    }
    // Screen pixels are the raw values.
    static void IdentityCalibration() {
        // The default case gives x = (a[0] * raw + a[2]) >> 16, so 65536 in a[0] and a[4] is a
        // scale of one, and zero offsets put raw values on the screen unchanged.
        g_touchCalibration.a[0] = 65536;
        g_touchCalibration.a[2] = 0;
        g_touchCalibration.a[4] = 65536;
        g_touchCalibration.a[5] = 0;
    }

    Gp2xInput input;
};

TEST_F(TouchTest, DefaultCalibrationOfOneSample) {
    Fake().samples = {P(1000, 1000)};
    MouseState m;
    EXPECT_EQ(input.GetMouseState(&m), 1);
    EXPECT_EQ(m.buttons[0], 1);
    EXPECT_EQ(input.pointerX, 71);  // (6203 * 1000 - 1501397) >> 16
    EXPECT_EQ(input.pointerY, 182); // (-4200 * 1000 + 16132680) >> 16
    EXPECT_EQ(m.dx, 71);
    EXPECT_EQ(m.dy, 182);
    EXPECT_EQ(input.lastTouchX, 71);
    EXPECT_EQ(input.lastTouchY, 182);
    EXPECT_EQ(input.lastTouchZ, 0);
    EXPECT_EQ(Fake().touchReads, 9);  // the sample and eight tries for more
}

TEST_F(TouchTest, AveragesAtMostSixPressedSamples) {
    IdentityCalibration();
    // The reads go P(10, 20), Up, Fail, then P(11 .. 15). Those eight reads gather six pressed
    // samples, so reading stops and P(99, 99) stays queued; x sums 10 + 11 + ... + 15.
    Fake().samples = {P(10, 20), Up(), Fail(), P(11, 21), P(12, 22), P(13, 23), P(14, 24), P(15, 25), P(99, 99)};
    MouseState m;
    EXPECT_EQ(input.GetMouseState(&m), 1);
    EXPECT_EQ(input.pointerX, 12);  // 75 / 6
    EXPECT_EQ(input.pointerY, 22);  // 135 / 6
    EXPECT_EQ(Fake().touchReads, 8);
    EXPECT_EQ(Fake().samples.size(), 1u);
}

TEST_F(TouchTest, AtMostEightFurtherReads) {
    IdentityCalibration();
    // One pressed sample, then eight Ups use up every further try, so P(200, 200) is never read
    // and the single sample is the result.
    Fake().samples = {P(10, 20), Up(), Up(), Up(), Up(), Up(), Up(), Up(), Up(), P(200, 200)};
    MouseState m;
    EXPECT_EQ(input.GetMouseState(&m), 1);
    EXPECT_EQ(input.pointerX, 10);
    EXPECT_EQ(input.pointerY, 20);
    EXPECT_EQ(Fake().samples.size(), 1u);
}

TEST_F(TouchTest, OnlyPositionsOnTheScreenAreAccepted) {
    IdentityCalibration();
    struct Case {
        uint16_t x, y;
        bool accepted;
    } cases[] = {{319, 239, true}, {0, 0, true}, {320, 100, false}, {100, 240, false}, {65535, 100, false}};
    // Each case expires the cache so its sample is really read. A raw value outside 0..319 by
    // 0..239 still returns 1, but it reports no button and leaves the preset pointer of 100 as it
    // was.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ExpireTouchCache();
        input.pointerX = input.pointerY = 100;
        Fake().samples = {P(c.x, c.y)};
        MouseState m;
        EXPECT_EQ(input.GetMouseState(&m), 1);
        EXPECT_EQ(m.buttons[0], c.accepted ? 1 : 0);
        EXPECT_EQ(input.pointerX, c.accepted ? c.x : 100);
        EXPECT_EQ(input.pointerY, c.accepted ? c.y : 100);
    }
}

TEST_F(TouchTest, SumsDoNotWrapIntoTheScreen) {
    // Six samples far off the screen whose sum, shifted left by 16, passes
    // 32 bits; wrapped, their average would be x = 100.
    IdentityCalibration();
    // x sums 4 * 11022 + 2 * 11024 = 66136; times 65536 that is 4334288896. Wrapped to 32 bits it
    // becomes 39321600, and 39321600 / 6 >> 16 = 100, a point on the screen.
    Fake().samples = {P(11022, 50), P(11022, 50), P(11022, 50), P(11022, 50), P(11024, 50), P(11024, 50)};
    MouseState m;
    EXPECT_EQ(input.GetMouseState(&m), 1);
    EXPECT_EQ(m.buttons[0], 0);
    EXPECT_EQ(input.pointerX, 100);
}

TEST_F(TouchTest, LargeCalibrationProductsStayExact) {
    // a0 * raw passes 32 bits (1000000 * 2157 = 2157000000); with a2 the
    // sum comes back into range: (2157000000 - 2147483648) >> 16 = 145.
    g_touchCalibration.a[0] = 1000000;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int; the value
    // is INT32_MIN.
    g_touchCalibration.a[2] = -2147483647 - 1;
    g_touchCalibration.a[4] = 65536;
    g_touchCalibration.a[5] = 0;
    Fake().samples = {P(2157, 10)};
    MouseState m;
    EXPECT_EQ(input.GetMouseState(&m), 1);
    EXPECT_EQ(m.buttons[0], 1);
    EXPECT_EQ(input.pointerX, 145);
}

TEST_F(TouchTest, RefreshesAtMostEvery32Milliseconds) {
    IdentityCalibration();
    input.lastTouchX = 10;
    input.lastTouchY = 20;
    Fake().samples = {P(20, 30)};
    MouseState first;
    EXPECT_EQ(input.GetMouseState(&first), 1);
    EXPECT_EQ(first.buttons[0], 1);
    // The motion is measured from lastTouchX/Y: the preset (10, 20) against the touch at (20, 30)
    // gives 10 and 10.
    EXPECT_EQ(first.dx, 10);
    EXPECT_EQ(first.dy, 10);
    int reads = Fake().touchReads;

    // Within 32 ms: the cached state, no read.
    Fake().samples = {Up()};
    platform::SleepNanoseconds(20'000'000);
    MouseState cached;
    EXPECT_EQ(input.GetMouseState(&cached), 1);
    EXPECT_EQ(Fake().touchReads, reads);
    EXPECT_EQ(std::memcmp(&cached, &first, sizeof first), 0);
    EXPECT_EQ(input.IsMouseButtonDown(), 1);

    // Later: the stylus is up; the buttons clear, the motion stays.
    platform::SleepNanoseconds(20'000'000);
    MouseState up;
    EXPECT_EQ(input.GetMouseState(&up), 1);
    EXPECT_EQ(Fake().touchReads, reads + 1);
    EXPECT_EQ(up.buttons[0], 0);
    EXPECT_EQ(up.dx, 10);
    EXPECT_EQ(up.dy, 10);
    EXPECT_EQ(input.pointerX, 20);

    // A failed read reports 0 and leaves the cache as it was.
    ExpireTouchCache();
    Fake().samples.clear();
    MouseState failed;
    EXPECT_EQ(input.GetMouseState(&failed), 0);
    MouseState again;
    // This call returns 1 although the queue is still empty, so it is answered from the cache that
    // the failed call left untouched.
    EXPECT_EQ(input.GetMouseState(&again), 1);
    EXPECT_EQ(std::memcmp(&again, &up, sizeof up), 0);
}

TEST(TouchCalibrationParse, PiecesSplitOnAnyWhiteSpace) {
    struct Case {
        const char* text;
        int count;
        TouchCalibration expect;
    };
    const TouchCalibration d;
    // Expected calibrations start from the defaults and overwrite only the leading fields, so any
    // field a parse does not reach must keep its default.
    auto with = [&](std::initializer_list<int32_t> values) {
        TouchCalibration c = d;
        int i = 0;
        for (int32_t v : values) c.a[i++] = v;
        return c;
    };
    // "-12abc" gives -12 and "x" gives 0, each counting as a piece; out-of-range numbers clamp to
    // the int32 limits. At most seven values are taken, so 8 and 9 are dropped. Empty or blank
    // text counts 0.
    const Case cases[] = {
        {"100 0 0", 3, with({100, 0, 0})},
        {"1\t2\n3\r\n4  5 \v6\f7 8 9", 7, with({1, 2, 3, 4, 5, 6, 7})},
        {"  -12abc +7 x 99999999999 -99999999999\n", 5, with({-12, 7, 0, 2147483647, -2147483647 - 1})},
        {"", 0, d},
        {" \n\t ", 0, d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TouchCalibration cal;
        EXPECT_EQ(ParseTouchCalibration(c.text, &cal), c.count);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(cal.a[i], c.expect.a[i]) << i;
    }
}

class PointerCalFile : public testing::Test {
protected:
    // GP2X_SIM_ROOT points the simulator's root at a temporary directory, so the board's
    // /etc/pointercal is a file each test writes or leaves out.
    void SetUp() override {
        std::filesystem::create_directories(root.Path() + "/etc");
        setenv("GP2X_SIM_ROOT", root.Path().c_str(), 1);
        platform::ReloadSimSettings();
    }
    void TearDown() override {
        unsetenv("GP2X_SIM_ROOT");
        platform::ReloadSimSettings();
        g_touchCalibration = TouchCalibration();
        fakedev::RestoreBoardDevices();
    }
    // Opens an input on the fakes only to load the calibration; reading the file, or finding none,
    // must print nothing.
    void OpenInput() {
        fakedev::InstallFakes(true, true);
        Gp2xInput input;
        testing::internal::CaptureStdout();
        input.Open(0, nullptr, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    testsupport::TempDir root;
};

TEST_F(PointerCalFile, OpenReadsTheBoardsCalibrationFile) {
    testsupport::WriteFile(root.Path() + "/etc/pointercal", "5000 1 -1200000 2 -4000\t16000000\n65536\n");
    OpenInput();
    const int32_t expect[7] = {5000, 1, -1200000, 2, -4000, 16000000, 65536};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_touchCalibration.a[i], expect[i]) << i;
}

TEST_F(PointerCalFile, OnlyTheFirst200BytesAreRead) {
    // 199 blanks, then a number that the 200-byte limit cuts after one digit.
    testsupport::WriteFile(root.Path() + "/etc/pointercal", std::string(199, ' ') + "98765 4");
    OpenInput();
    // The 200-byte limit keeps the 199 blanks and the digit 9, so a[0] is 9 and a[1] is never
    // parsed.
    EXPECT_EQ(g_touchCalibration.a[0], 9);
    EXPECT_EQ(g_touchCalibration.a[1], TouchCalibration().a[1]);
}

TEST_F(PointerCalFile, NoFileKeepsTheDefaults) {
    OpenInput();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_touchCalibration.a[i], TouchCalibration().a[i]);
}

}  // namespace
