// The board's "/dev/GPIO" and "/dev/touchscreen/wm97xx" through the device
// files, read by the input object.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "input_sound/Gp2xInput.h"
#include "input_sound/KeyMap.h"
#include "platform/Clock.h"
#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"
#include "platform/pc/InputBoard.h"
#include "platform/pc/KeyboardMap.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/VirtualClock.h"
#include "platform/pc/Presenter.h"
#include "platform/pc/WindowEvents.h"

namespace {

SDL_Event KeyEvent(Uint8 type, int key) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = static_cast<SDLKey>(key);
    return e;
}

// The board shows a frame, as a page flip does.
void PresentFrame() { platform::PresentBuffer(platform::kFrontBufferPhys); }

// Opening "/dev/GPIO" makes the input board the window's event handler, for
// the life of the process: each test takes it away again.
class InputDevices : public ::testing::Test {
protected:
    void TearDown() override { platform::SetWindowEventHandler(nullptr); }
};

TEST_F(InputDevices, ButtonDeviceDeliversTheWord) {
    int fd = platform::OpenDevice("/dev/GPIO", O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    platform::HandleWindowEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    uint32_t word = 0;
    EXPECT_EQ(platform::ReadDevice(fd, &word, 4), 4);
    EXPECT_EQ(word, 1u << 8);
    uint8_t two[2] = {0xEE, 0xEE};
    EXPECT_EQ(platform::ReadDevice(fd, two, 2), 2);
    EXPECT_EQ(two[0], 0x00);
    EXPECT_EQ(two[1], 0x01);
    platform::HandleWindowEvent(KeyEvent(SDL_KEYUP, SDLK_RETURN));
    PresentFrame();
    EXPECT_EQ(platform::ReadDevice(fd, &word, 4), 4);
    EXPECT_EQ(word, 0u);
    platform::CloseDevice(fd);
}

// The title screen asks for A, then for B, in every frame: a tap of B
// shorter than a frame reaches the B question, and is gone from the next
// frame on.
TEST_F(InputDevices, AShortTapReachesEveryQuestionOfItsFrame) {
    Gp2xInput input;
    input.Open(0, nullptr, 1);
    PresentFrame();
    platform::HandleWindowEvent(KeyEvent(SDL_KEYDOWN, SDLK_x));
    platform::HandleWindowEvent(KeyEvent(SDL_KEYUP, SDLK_x));
    JoystickState s;
    input.Poll();
    input.GetJoystickState(&s, 0);
    EXPECT_EQ(s.buttons[kJoyA], 0);
    input.Poll();
    input.GetJoystickState(&s, 0);
    EXPECT_EQ(s.buttons[kJoyB], 1);
    PresentFrame();
    input.Poll();
    EXPECT_EQ(input.buttonWord, 0u);
}

TEST_F(InputDevices, TouchscreenDeliversSixteenByteSamples) {
    int fd = platform::OpenDevice("/dev/touchscreen/wm97xx", O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    uint8_t small[8];
    errno = 0;
    EXPECT_EQ(platform::ReadDevice(fd, small, sizeof small), -1);
    EXPECT_EQ(errno, EINVAL);
    uint8_t record[16];
    EXPECT_EQ(platform::ReadDevice(fd, record, sizeof record), 16);
    EXPECT_EQ(record[0] | record[1], 0);  // no touch
    platform::CloseDevice(fd);
}

// Every key of the map, through the device, as the input object decodes it.
TEST_F(InputDevices, KeysReachTheInputObject) {
    Gp2xInput input;
    input.Open(0, nullptr, 1);
    struct Expect {
        int key;
        int button;       // joystick button, or -1
        unsigned scanCode;
    } cases[] = {
        {SDLK_z, kJoyA, 44},        {SDLK_a, kJoyA, 30},          {SDLK_x, kJoyB, 45},
        {SDLK_d, kJoyB, 32},        {SDLK_s, kJoyX, 31},          {SDLK_LCTRL, kJoyX, 29},
        {SDLK_w, kJoyY, 17},        {SDLK_RETURN, kJoyStart, 28}, {SDLK_TAB, kJoySelect, 15},
        {SDLK_LSHIFT, kJoyL, 42},   {SDLK_RSHIFT, kJoyR, 54},     {SDLK_PAGEUP, kJoyVolUp, 201},
        {SDLK_PAGEDOWN, kJoyVolDown, 209}, {SDLK_SPACE, kJoyStickPress, 57}, {SDLK_ESCAPE, kJoyVolUp, 1},
        {SDLK_UP, -1, 200},         {SDLK_DOWN, -1, 208},         {SDLK_LEFT, -1, 203},
        {SDLK_RIGHT, -1, 205},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.key);
        platform::HandleWindowEvent(KeyEvent(SDL_KEYDOWN, c.key));
        input.Poll();
        JoystickState s;
        input.GetJoystickState(&s, 0);
        if (c.button >= 0) {
            EXPECT_EQ(s.buttons[c.button], 1);
        }
        EXPECT_TRUE(KeyCodeIsDown(s, c.scanCode));
        platform::HandleWindowEvent(KeyEvent(SDL_KEYUP, c.key));
        PresentFrame();
        input.Poll();
        EXPECT_EQ(input.buttonWord, 0u);
    }
}

TEST_F(InputDevices, MouseReachesThePointer) {
    if (!platform::ClockIsVirtual()) {
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        platform::ReloadSimSettings();
    }
    const int scale = platform::GetSimSettings().scale;
    Gp2xInput input;
    input.Open(0, nullptr, 1);
    platform::SleepNanoseconds(40'000'000);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Uint16>(57 * scale);
    e.button.y = static_cast<Uint16>(233 * scale);
    platform::HandleWindowEvent(e);
    EXPECT_EQ(input.IsMouseButtonDown(), 1);
    EXPECT_EQ(input.pointerX, 57);
    EXPECT_EQ(input.pointerY, 233);

    e.type = e.button.type = SDL_MOUSEBUTTONUP;
    platform::HandleWindowEvent(e);
    platform::SleepNanoseconds(40'000'000);
    EXPECT_EQ(input.IsMouseButtonDown(), 0);
    EXPECT_EQ(input.pointerX, 57);
}

}  // namespace
