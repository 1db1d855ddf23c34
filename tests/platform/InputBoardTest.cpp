// The board's buttons and stylus: keyboard, mouse, script, short presses
// and the exit combination.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "input_sound/TouchCalibration.h"
#include "platform/pc/ButtonLines.h"
#include "platform/pc/InputBoard.h"
#include "platform/pc/KeyboardMap.h"
#include "platform/pc/TouchRawMapping.h"

namespace {

using namespace platform;

SDL_Event Key(Uint8 type, SDLKey key) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event Down(SDLKey key) { return Key(SDL_KEYDOWN, key); }
SDL_Event Up(SDLKey key) { return Key(SDL_KEYUP, key); }

SDL_Event Mouse(Uint8 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
    } else {
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
    }
    return e;
}

InputScript Script(const char* text) {
    std::vector<std::string> errors;
    InputScript s = ParseInputScript(text, &errors);
    EXPECT_TRUE(errors.empty());
    return s;
}

TEST(InputBoard, KeyboardMap) {
    const std::pair<SDLKey, uint32_t> map[] = {
        {SDLK_UP, kLineUp},          {SDLK_DOWN, kLineDown},      {SDLK_LEFT, kLineLeft},
        {SDLK_RIGHT, kLineRight},    {SDLK_KP7, kLineUpLeft},     {SDLK_KP9, kLineUpRight},
        {SDLK_KP1, kLineDownLeft},   {SDLK_KP3, kLineDownRight},  {SDLK_z, kLineA},
        {SDLK_a, kLineA},            {SDLK_x, kLineB},            {SDLK_d, kLineB},
        {SDLK_s, kLineX},            {SDLK_LCTRL, kLineX},        {SDLK_w, kLineY},
        {SDLK_RETURN, kLineStart},   {SDLK_TAB, kLineSelect},     {SDLK_LSHIFT, kLineL},
        {SDLK_RSHIFT, kLineR},       {SDLK_PAGEUP, kLineVolUp},   {SDLK_PAGEDOWN, kLineVolDown},
        {SDLK_SPACE, kLineStickPress}, {SDLK_ESCAPE, kLineVolUp | kLineVolDown},
    };
    for (auto [key, lines] : map) {
        InputBoard board;
        board.HandleWindowEvent(Down(key));
        EXPECT_EQ(board.ReadButtonWord(0), lines) << key;
        EXPECT_EQ(board.ReadButtonWord(0), lines) << key;  // still held
        board.HandleWindowEvent(Up(key));
        EXPECT_EQ(board.ReadButtonWord(1), 0u) << key;
    }
    InputBoard board;
    board.HandleWindowEvent(Down(SDLK_q));
    EXPECT_EQ(board.ReadButtonWord(0), 0u);
}

// The title screen asks for A and then for B in one frame: a tap of B
// shorter than a frame must reach both reads, and the next frame no more.
TEST(InputBoard, AShortPressReadsAsHeldUntilTheNextFrame) {
    InputBoard board;
    board.HandleWindowEvent(Down(SDLK_x));
    board.HandleWindowEvent(Up(SDLK_x));
    EXPECT_EQ(board.ReadButtonWord(0), kLineB);
    EXPECT_EQ(board.ReadButtonWord(0), kLineB);
    EXPECT_EQ(board.ReadButtonWord(1), 0u);

    // A tap after the reads of a frame: seen by the reads of the next one.
    board.HandleWindowEvent(Down(SDLK_z));
    board.HandleWindowEvent(Up(SDLK_z));
    EXPECT_EQ(board.ReadButtonWord(2), kLineA);
    // A second tap in the frame adds to the first.
    board.HandleWindowEvent(Down(SDLK_x));
    board.HandleWindowEvent(Up(SDLK_x));
    EXPECT_EQ(board.ReadButtonWord(2), kLineA | kLineB);
    EXPECT_EQ(board.ReadButtonWord(3), 0u);

    // Two keys of one button: releasing one leaves the button held.
    board.HandleWindowEvent(Down(SDLK_z));
    board.HandleWindowEvent(Down(SDLK_a));
    board.HandleWindowEvent(Up(SDLK_z));
    EXPECT_EQ(board.ReadButtonWord(4), kLineA);
    EXPECT_EQ(board.ReadButtonWord(5), kLineA);
    // The release of a press held over frames shows at once.
    board.HandleWindowEvent(Up(SDLK_a));
    EXPECT_EQ(board.ReadButtonWord(5), 0u);
}

TEST(InputBoard, ScriptButtonsFollowThePresentedFrame) {
    InputBoard board;
    board.SetScript(Script("frame 3: buttons A\nframe 5: buttons A,B\nframe 6: buttons\n"
                           "frame 8: buttons START\nframe 9: buttons\n"));
    EXPECT_EQ(board.ReadButtonWord(0), 0u);
    EXPECT_EQ(board.ReadButtonWord(2), 0u);
    EXPECT_EQ(board.ReadButtonWord(3), kLineA);
    EXPECT_EQ(board.ReadButtonWord(4), kLineA);
    EXPECT_EQ(board.ReadButtonWord(5), kLineA | kLineB);
    EXPECT_EQ(board.ReadButtonWord(6), 0u);
    // START pressed at frame 8 and released at 9 with no read between:
    // seen by the reads of the next frame read.
    EXPECT_EQ(board.ReadButtonWord(20), kLineStart);
    EXPECT_EQ(board.ReadButtonWord(20), kLineStart);
    EXPECT_EQ(board.ReadButtonWord(21), 0u);
    // Keyboard and script together.
    board.HandleWindowEvent(Down(SDLK_x));
    EXPECT_EQ(board.ReadButtonWord(22), kLineB);
}

TEST(InputBoard, ExitCombination) {
    InputBoard timed;
    timed.SetExitAfterFrames(4);
    EXPECT_EQ(timed.ReadButtonWord(3), 0u);
    EXPECT_EQ(timed.ReadButtonWord(4), kLineExitCombination);
    EXPECT_EQ(timed.ReadButtonWord(9), kLineExitCombination);

    InputBoard closed;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    closed.HandleWindowEvent(quit);
    EXPECT_EQ(closed.ReadButtonWord(0), kLineExitCombination);
    EXPECT_EQ(closed.ReadButtonWord(1), kLineExitCombination);  // stays held

    InputBoard escape;
    escape.HandleWindowEvent(Down(SDLK_ESCAPE));
    escape.HandleWindowEvent(Up(SDLK_ESCAPE));
    EXPECT_EQ(escape.ReadButtonWord(0), kLineExitCombination);
    EXPECT_EQ(escape.ReadButtonWord(1), 0u);
}

TEST(InputBoard, MouseIsTheStylus) {
    InputBoard board;
    board.SetWindowScale(2);
    EXPECT_FALSE(board.ReadStylus(0).pressed);
    board.HandleWindowEvent(Mouse(SDL_MOUSEBUTTONDOWN, 101, 51));
    StylusReading r = board.ReadStylus(0);
    EXPECT_TRUE(r.pressed);
    EXPECT_EQ(r.x, 50);
    EXPECT_EQ(r.y, 25);
    board.HandleWindowEvent(Mouse(SDL_MOUSEMOTION, 20, 30));
    r = board.ReadStylus(0);
    EXPECT_TRUE(r.pressed);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 15);
    board.HandleWindowEvent(Mouse(SDL_MOUSEBUTTONUP, 20, 30));
    EXPECT_FALSE(board.ReadStylus(0).pressed);

    // A click between two reads is seen once, where it happened.
    board.HandleWindowEvent(Mouse(SDL_MOUSEBUTTONDOWN, 200, 100));
    board.HandleWindowEvent(Mouse(SDL_MOUSEBUTTONUP, 300, 100));
    r = board.ReadStylus(0);
    EXPECT_TRUE(r.pressed);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 50);
    EXPECT_FALSE(board.ReadStylus(0).pressed);
}

TEST(InputBoard, ScriptTouches) {
    InputBoard board;
    board.SetScript(Script("frame 2: touch 10 20\nframe 4: release\nframe 6: touch 30 40\nframe 7: release\n"));
    EXPECT_FALSE(board.ReadStylus(1).pressed);
    StylusReading r = board.ReadStylus(2);
    EXPECT_TRUE(r.pressed);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_TRUE(board.ReadStylus(3).pressed);
    EXPECT_FALSE(board.ReadStylus(4).pressed);
    // Touched at 6, released at 7, first read at 9: one touch.
    r = board.ReadStylus(9);
    EXPECT_TRUE(r.pressed);
    EXPECT_EQ(r.x, 30);
    EXPECT_FALSE(board.ReadStylus(9).pressed);
}

TEST(InputBoard, FramesPresentedAsTheProgramRunsAloneKeyTheScript) {
    // A read or two in every frame, frames 1/60 s apart, and a long load
    // between two frames in which nothing is read.
    InputBoard board;
    int64_t now = 5000000;
    for (long presented = 0; presented < 200; ++presented) {
        if (presented == 100) now += 10000000;
        EXPECT_EQ(board.InputFrame(presented, now), presented);
        EXPECT_EQ(board.InputFrame(presented, now + 16000), presented);
        now += 16667;
    }
}

TEST(InputBoard, FramesPassWhileTheProgramWaitsForInput) {
    // Virtual microseconds since the first read at the presented frame.
    const int64_t t0 = 1000000, wait = 250000, frame = 1000000 / 60;
    const struct {
        long presented;
        int64_t at;
        long frame;
    } reads[] = {
        {3, 0, 3},
        {3, wait - 1, 3},
        {3, wait, 4},
        {3, wait + frame - 1, 4},
        {3, wait + frame, 5},
        {3, wait + 10 * frame, 14},
        // The next frame is presented: the frames passed count on.
        {4, wait + 10 * frame + 1, 15},
        {4, 2 * wait + 10 * frame, 15},
        {4, 2 * wait + 10 * frame + 1, 16},
        {5, 3 * wait, 17},
    };
    InputBoard board;
    for (const auto& r : reads) EXPECT_EQ(board.InputFrame(r.presented, t0 + r.at), r.frame) << r.at;

    // The script goes by these frames; setting a script starts them anew.
    board.SetScript(Script("frame 12: buttons A\nframe 13: buttons\n"));
    EXPECT_EQ(board.ReadButtonWord(board.InputFrame(5, t0 + 4 * wait)), 0u);
    EXPECT_EQ(board.ReadButtonWord(board.InputFrame(5, t0 + 5 * wait + 5 * frame)), 0u);
    EXPECT_EQ(board.ReadButtonWord(board.InputFrame(5, t0 + 5 * wait + 6 * frame)), kLineA);
    EXPECT_EQ(board.InputFrame(6, t0 + 5 * wait + 6 * frame), 13);
}

TEST(InputBoard, RawTouchValuesGiveThePixelUnderTheDefaultCalibration) {
    const TouchCalibration defaults;
    for (int x = 0; x < 320; ++x) ASSERT_EQ(CalibratedTouchX(defaults, RawTouchX(x)), x);
    for (int y = 0; y < 240; ++y) ASSERT_EQ(CalibratedTouchY(defaults, RawTouchY(y)), y);
    // Off the screen the raw values stay off it, within their 16 bits.
    EXPECT_EQ(CalibratedTouchX(defaults, RawTouchX(-1)), -1);
    EXPECT_EQ(CalibratedTouchY(defaults, RawTouchY(240)), 240);
    EXPECT_EQ(RawTouchX(100000), 0xFFFF);
    EXPECT_EQ(RawTouchY(100000), 0);
}

}  // namespace

namespace {

// With a window open (SDL's dummy video driver here), a read takes the
// window's state itself, so spin waits without an event pump still see a
// closed window.
TEST(InputBoard, ReadsTakeTheWindowsStateThemselves) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE), nullptr) << SDL_GetError();
    platform::InputBoard board;
    board.PollWindow();
    EXPECT_EQ(board.ReadButtonWord(0), 0u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    board.PollWindow();
    EXPECT_EQ(board.ReadButtonWord(0), platform::kLineExitCombination);
    // The event stays for the window's own event pump.
    SDL_Event e;
    EXPECT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
