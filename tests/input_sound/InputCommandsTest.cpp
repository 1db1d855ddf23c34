// The key, joystick and pointer commands over the board's button word and
// stylus, driven by the input script.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "FakeDevices.h"
#include "InputCommandsFixture.h"
#include "core/Services.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/JoystickCommands.h"
#include "input_sound/KeyCommands.h"
#include "input_sound/MouseCommands.h"

namespace {

using inputtest::Hold;
using inputtest::InputCommandsTest;
using inputtest::NextFrame;
using inputtest::Script;

// The key codes the game asks for.
const int kGameKeys[] = {1, 15, 42, 44, 45, 54, 200, 201, 203, 205, 208, 209};

// One row of the table: the buttons Hold presses, and the subset of kGameKeys that must read 1;
// every other game key must read 0.
struct KeyCase {
    const char* buttons;
    std::set<int> down;  // the game's keys that read as down
};

TEST_F(InputCommandsTest, GameKeysFollowTheButtonWord) {
    const KeyCase cases[] = {
        {"", {}},
        {"VOL+,VOL-", {1, 201, 209}},
        {"VOL+", {201}},
        {"VOL-", {209}},
        {"SELECT", {15}},
        {"L", {42}},
        {"R", {54}},
        {"A", {44}},
        {"B", {45}},
        {"UP", {200}},
        {"LEFT", {203}},
        {"RIGHT", {205}},
        {"DOWN", {208}},
        {"UP-RIGHT", {200, 205}},
        {"UP,UP-RIGHT", {200}},
        {"DOWN-LEFT", {203, 208}},
        {"LEFT,DOWN-LEFT", {203}},
        {"START,X,Y,PUSH", {}},
        {"A,B,L,R,SELECT", {15, 42, 44, 45, 54}},
    };
    // Each Hold replaces the earlier one, so nothing carries over between cases; a diagonal alone
    // presses both directions' keys, but next to its straight neighbour it counts as that one only
    // (UP with UP-RIGHT reads 200 alone), and key 1 reads down only with both volume buttons.
    for (const KeyCase& c : cases) {
        Hold(c.buttons);
        for (int code : kGameKeys)
            EXPECT_EQ(IsKeyDown(code), c.down.count(code) ? 1.0 : 0.0) << c.buttons << " key " << code;
    }
}

TEST_F(InputCommandsTest, KeyCodesAreTakenAsUnsignedModulo256) {
    // The code becomes an unsigned integer (negative numbers 0, 2^32 and
    // more 4294967295), then its low 8 bits.
    const std::pair<double, double> withExitCombination[] = {
        {1, 1.0},          {257, 1.0},         {1.9, 1.0},   {2147483649.0, 1.0},
        {0, 0.0},          {255, 0.0},         {-255, 0.0},  {-1, 0.0},
        {-0.5, 0.0},       {4294967297.0, 0.0}, {1e12, 0.0},  {2147483647.0, 0.0},
    };
    // Both volume buttons press key 1, so each code whose low byte is 1 reads down: 257 is 0x101,
    // 2147483649 is 0x80000001, and 1.9 truncates to 1; 4294967297 and 1e12 become 4294967295, low
    // byte 255.
    Hold("VOL+,VOL-");
    for (auto [code, down] : withExitCombination) EXPECT_EQ(IsKeyDown(code), down) << code;
    // With VOL+ alone key 1 is up, so 257 reads 0: the earlier 1.0 came from the combination.
    Hold("VOL+");
    EXPECT_EQ(IsKeyDown(257), 0.0);
}

TEST_F(InputCommandsTest, KeysReadTheDeviceAtEveryQuery) {
    // A press shorter than a frame reads at every query of the frame.
    Script("frame 0: buttons B\nframe 0: buttons");
    EXPECT_EQ(IsKeyDown(45), 1.0);
    EXPECT_EQ(IsKeyDown(44), 0.0);
    EXPECT_EQ(IsKeyDown(45), 1.0);
    // Presenting a frame ends frame 0, and with it the press that lasted only within it.
    NextFrame();
    EXPECT_EQ(IsKeyDown(45), 0.0);
}

TEST_F(InputCommandsTest, TypedCharacters) {
    Hold("");
    EXPECT_EQ(std::string(ReadKeyChar().CStr()), "");
    Hold("A");
    EXPECT_EQ(std::string(ReadKeyChar().CStr()), ",");
    // A second read while A is still held gives an empty string: a held key types once.
    EXPECT_EQ(ReadKeyChar().Length(), 0u);  // held: reported once
    Hold("RIGHT");
    StringValue right = ReadKeyChar();
    ASSERT_EQ(right.Length(), 1u);
    // The character typed is the key code 205 itself.
    EXPECT_EQ(right.CharAt(0), 205);
}

TEST_F(InputCommandsTest, JoystickQueries) {
    // RIGHT sets X to 1, A is button 0, and VOL- is button 7 and sets RZ to 1.
    Hold("RIGHT,A,VOL-");
    EXPECT_EQ(GetJoystickX(0), 1.0);
    EXPECT_EQ(GetJoystickY(0), 0.0);
    EXPECT_EQ(GetJoystickZ(0), 0.0);
    EXPECT_EQ(GetJoystickRZ(0), 1.0);
    EXPECT_EQ(GetJoystickRX(0), 0.0);
    EXPECT_EQ(GetJoystickRY(0), 0.0);
    EXPECT_EQ(GetJoystickButton(0, 0), 1.0);
    // Button numbers are truncated: 0.9 reads button 0, and 31.9 reads button 31, which no control
    // sets.
    EXPECT_EQ(GetJoystickButton(0, 0.9), 1.0);
    EXPECT_EQ(GetJoystickButton(0, 7), 1.0);   // VOL-
    EXPECT_EQ(GetJoystickButton(0, 31.9), 0.0);
    EXPECT_EQ(GetJoystickHatX(0), 0.0);  // the hats rest centred
    EXPECT_EQ(GetJoystickHatY(0), 0.0);
    double x = 9, y = 9, b0 = 9, b1 = 9;
    // The sentinels of 9 show that all four outputs are written; b0 is button 0 (A) and b1 button
    // 1 (B).
    GetJoystick0(x, y, b0, b1);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(b0, 1.0);
    EXPECT_EQ(b1, 0.0);

    // UP-LEFT alone gives both axes -1, and L turns RX to -1.
    Hold("UP-LEFT,L");
    EXPECT_EQ(GetJoystickX(0), -1.0);
    EXPECT_EQ(GetJoystickY(0), -1.0);
    EXPECT_EQ(GetJoystickRX(0), -1.0);
    GetJoystick0(x, y, b0, b1);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, -1.0);
    EXPECT_EQ(b0, 0.0);

    EXPECT_EQ(GetJoystickCount(), 1.0);
    EXPECT_STREQ(GetJoystickName(0).CStr(), "GP2X");
    // 0.5 truncates to joystick 0, whose name has the four letters of GP2X; joystick 1 has none.
    EXPECT_EQ(GetJoystickName(0.5).Length(), 4u);
    EXPECT_STREQ(GetJoystickName(1).CStr(), "");
    // Nothing is checked after this call; it only has to return.
    SetJoystickForce(0, 1, 2, 3);
}

// Uses the fake devices instead of the fixture so that reads of the button word can be counted.
TEST(JoystickButtonRange, OutsideButtonsDoNotReadTheDevice) {
    fakedev::InstallFakes(true, false);
    Gp2xInput input;
    testing::internal::CaptureStdout();
    input.Open(0, nullptr, 0);
    testing::internal::GetCapturedStdout();
    g_input = &input;
    // Every bit set, so any button number that reached the device would read 1.
    fakedev::Fake().word = 0xFFFFFFFF;
    EXPECT_EQ(GetJoystickButton(0, 32), 0.0);
    EXPECT_EQ(GetJoystickButton(0, -0.5), 0.0);
    // 32 and -0.5 are refused before any read, even though -0.5 would truncate to 0.
    EXPECT_EQ(fakedev::Fake().buttonReads, 0);
    EXPECT_EQ(GetJoystickButton(0, 10.5), 1.0);  // R
    // Button 11 does read the device but maps to no control, so both in-range queries count as
    // reads.
    EXPECT_EQ(GetJoystickButton(0, 11), 0.0);    // beyond the GP2X's buttons
    EXPECT_EQ(fakedev::Fake().buttonReads, 2);
    // g_input points at a local, so it is cleared before the local goes out of scope.
    g_input = nullptr;
    fakedev::RestoreBoardDevices();
}

TEST_F(InputCommandsTest, PointerIsClampedIntoTheScreen) {
    double x, y, b1, b2;
    SetMousePosition(500, -3);
    // SetMousePosition stores the value as given; GetMouseState clamps to 0..width-1 and
    // 0..height-1 and writes the result back.
    EXPECT_EQ(g_input->pointerX, 500);  // not clamped by the command itself
    GetMouseState(x, y, b1, b2);
    EXPECT_EQ(x, 319.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(b1, 0.0);
    EXPECT_EQ(b2, 0.0);
    EXPECT_EQ(g_input->pointerX, 319);  // stays clamped
    EXPECT_EQ(g_input->pointerY, 0);

    // -7.9 clamps to 0; 240 is one past the last row, so it becomes 239.
    SetMousePosition(-7.9, 240);
    GetMouseState(x, y, b1, b2);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 239.0);
    // Fractions are dropped: 234.9 becomes 234 and 69.2 becomes 69.
    SetMousePosition(234.9, 69.2);
    GetMouseState(x, y, b1, b2);
    EXPECT_EQ(x, 234.0);
    EXPECT_EQ(y, 69.0);
}

TEST_F(InputCommandsTest, TouchesMoveThePointer) {
    Script("frame 0: touch 50 60");
    double x, y, b1, b2;
    GetMouseState(x, y, b1, b2);
    EXPECT_EQ(x, 50.0);
    EXPECT_EQ(y, 60.0);
    EXPECT_EQ(b1, 1.0);
    EXPECT_EQ(b2, 0.0);
    // The touch read by GetMouseState is still cached, so axis 3 (the first button) reads 1
    // without a new device read; axes 2, 4 and 6 read 0.
    EXPECT_EQ(GetMouseAxis(3), 1.0);  // from the cache
    EXPECT_EQ(GetMouseAxis(4), 0.0);
    EXPECT_EQ(GetMouseAxis(2), 0.0);
    EXPECT_EQ(GetMouseAxis(6), 0.0);

    // A move: dx and dy from the last touch.
    inputtest::ExpireTouchCache();
    Script("frame 0: touch 58 57");
    // With the cache expired, axes 0 and 1 give the move since the last touch: 58-50 = 8 and 57-60
    // = -3.
    EXPECT_EQ(GetMouseAxis(0), 8.0);
    EXPECT_EQ(GetMouseAxis(1), -3.0);
    EXPECT_EQ(GetMouseAxis(3), 1.0);

    // Lifted: the pointer stays where it was.
    inputtest::ExpireTouchCache();
    // An empty script lifts the stylus; the pointer keeps the last touched position and the button
    // reads 0.
    Script("");
    GetMouseState(x, y, b1, b2);
    EXPECT_EQ(x, 58.0);
    EXPECT_EQ(y, 57.0);
    EXPECT_EQ(b1, 0.0);
    EXPECT_EQ(GetMouseAxis(3), 0.0);
}

TEST_F(InputCommandsTest, PointerFlag) {
    SetPointerFlag(0.5);
    EXPECT_EQ(g_input->pointerFlag, 1);
    SetPointerFlag(0);
    EXPECT_EQ(g_input->pointerFlag, 0);
    // Any non-zero value, fractional or negative, sets the flag to 1.
    SetPointerFlag(-2);
    EXPECT_EQ(g_input->pointerFlag, 1);
}

TEST(PointerWithoutTouchscreen, AxesAreZero) {
    fakedev::InstallFakes(true, false);
    Gp2xInput input;
    testing::internal::CaptureStdout();
    input.Open(0, nullptr, 0);
    testing::internal::GetCapturedStdout();
    g_input = &input;
    // The cache is expired before each axis so every query reaches the device; with no
    // touchscreen, axes 0 to 5 all read 0.
    for (int i = 0; i <= 5; ++i) {
        inputtest::ExpireTouchCache();
        EXPECT_EQ(GetMouseAxis(i), 0.0) << i;
    }
    g_input = nullptr;
    fakedev::RestoreBoardDevices();
}

}  // namespace
