// The input object over stand-in devices: opening, the button word, typed
// characters and the joystick queries.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FakeDevices.h"
#include "input_sound/Gp2xInput.h"
#include "platform/DeviceFiles.h"

namespace {

using fakedev::Fake;

std::string CapturedOutput() {
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class Gp2xInputTest : public testing::Test {
protected:
    // The touch refresh and the typed character are process-wide.
    void SetUp() override { ResetInputState(); }
    void TearDown() override { fakedev::RestoreBoardDevices(); }

    // Opens an input object over the fakes; the open's output is dropped.
    void OpenWith(Gp2xInput& input, bool buttons, bool touchscreen) {
        fakedev::InstallFakes(buttons, touchscreen);
        testing::internal::CaptureStdout();
        input.Open(0, nullptr, 1);
        CapturedOutput();
    }
};

TEST_F(Gp2xInputTest, ConstructionOpenAndDestruction) {
    Gp2xInput input;
    EXPECT_EQ(input.pointerX, 100);
    EXPECT_EQ(input.pointerY, 100);
    EXPECT_EQ(input.buttonDevice, -1);
    EXPECT_EQ(input.touchDevice, -1);
    EXPECT_EQ(input.pointerFlag, 0);
    EXPECT_EQ(input.GetJoystickCount(), 0);
    EXPECT_EQ(input.newFrameFlag, 1);

    char name[8] = "xxxxxxx";
    input.GetJoystickName(name, 0);
    EXPECT_STREQ(name, "");  // no joystick before the devices are open

    OpenWith(input, true, true);
    EXPECT_NE(input.buttonDevice, -1);
    EXPECT_NE(input.touchDevice, -1);
    EXPECT_EQ(input.GetJoystickCount(), 1);
    input.GetJoystickName(name, 0);
    EXPECT_STREQ(name, "GP2X");
    input.GetJoystickName(name, 1);
    EXPECT_STREQ(name, "");
    input.GetJoystickName(name, -1);
    EXPECT_STREQ(name, "");

}

TEST_F(Gp2xInputTest, DestructionClosesBothDevices) {
    auto* input = new Gp2xInput;
    OpenWith(*input, true, true);
    int buttons = input->buttonDevice, touch = input->touchDevice;
    delete input;
    errno = 0;
    EXPECT_EQ(platform::CloseDevice(buttons), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(platform::CloseDevice(touch), -1);
}

TEST_F(Gp2xInputTest, MissingDevicesAreReportedAndReadAsNothing) {
    fakedev::InstallFakes(false, false);
    Gp2xInput input;
    testing::internal::CaptureStdout();
    input.Open(0, nullptr, 0);
    EXPECT_EQ(CapturedOutput(), "GPIO device not present\nwm97xx device not present\n\n");
    EXPECT_EQ(input.GetJoystickCount(), 1);

    testing::internal::CaptureStdout();
    input.Poll();
    EXPECT_EQ(CapturedOutput(), "GPIO READ ERROR\n");
    EXPECT_EQ(input.buttonWord, 0u);

    MouseState m;
    std::memset(&m, 0x55, sizeof m);
    EXPECT_EQ(input.GetMouseState(&m), 0);
    EXPECT_EQ(m.buttons[0] | m.buttons[1] | m.buttons[2] | m.dx | m.dy | m.dz, 0);
    EXPECT_EQ(input.pointerX, 100);
}

TEST_F(Gp2xInputTest, ShortButtonReadNeverHalfFillsTheWord) {
    Gp2xInput input;
    OpenWith(input, true, true);
    Fake().word = 1u << 12;
    input.Poll();
    EXPECT_EQ(input.buttonWord, 1u << 12);

    Fake().word = 0xFFFFFFFF;
    Fake().wordBytes = 2;
    testing::internal::CaptureStdout();
    input.Poll();
    EXPECT_EQ(CapturedOutput(), "GPIO READ ERROR\n");
    EXPECT_EQ(input.buttonWord, 0u);
}

// The characters ReadTypedChar gives for a sequence of button words.
std::string Typed(Gp2xInput& input, const std::vector<uint32_t>& words) {
    std::string out;
    for (uint32_t w : words) {
        Fake().word = w;
        int ch = input.ReadTypedChar();
        out += ch == 0 ? std::string("0") : "[" + std::to_string(ch) + "]";
    }
    return out;
}

TEST_F(Gp2xInputTest, TypedCharacterSequences) {
    Gp2xInput input;
    OpenWith(input, true, true);
    const uint32_t A = 1u << 12, B = 1u << 13, START = 1u << 8, PUSH = 1u << 18, X = 1u << 14, L = 1u << 10;
    const uint32_t VOLUP = 1u << 16, VOLDOWN = 1u << 17, UP = 1u << 0;
    Typed(input, {0});  // forget whatever an earlier test typed

    // Holding A types "," once; released and pressed again, once more.
    EXPECT_EQ(Typed(input, {A, A, A, 0, A}), "[44]000[44]");
    // A then B without a release between: "," then " ".
    EXPECT_EQ(Typed(input, {0, A, A | B, B}), "0[44][32]0");
    // START types the line feed, the stick press "9".
    EXPECT_EQ(Typed(input, {0, START, 0, PUSH}), "0[10]0[57]");
    // Controls that type nothing, also with L held.
    EXPECT_EQ(Typed(input, {0, X, L, L | X}), "0000");
    // Directions and volume keys type their scan codes; both volume keys 201.
    EXPECT_EQ(Typed(input, {0, UP, VOLDOWN, VOLUP | VOLDOWN}), "0[200][209][201]");
    // AnyKeyDown reports a held key once.
    Fake().word = 0;
    EXPECT_EQ(input.AnyKeyDown(), 0);
    Fake().word = A;
    EXPECT_EQ(input.AnyKeyDown(), 1);
    EXPECT_EQ(input.AnyKeyDown(), 0);
    EXPECT_EQ(input.buttonWord, A);  // ReadTypedChar reads the device as Poll does
}

TEST_F(Gp2xInputTest, IsMouseButtonDownSetsTheNewFrameFlag) {
    Gp2xInput input;
    OpenWith(input, true, false);
    input.newFrameFlag = 0;
    input.IsMouseButtonDown();
    EXPECT_EQ(input.newFrameFlag, 1);
}

}  // namespace
