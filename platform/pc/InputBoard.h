// The board's buttons and stylus: fed by the window's keyboard and mouse
// and by the input script, read by the simulated "/dev/GPIO" and
// "/dev/touchscreen/wm97xx".
#pragma once

#include <SDL/SDL_events.h>

#include <bitset>
#include <cstdint>

#include "platform/pc/InputScript.h"

namespace platform {

// A stylus reading in screen pixels.
struct StylusReading {
    bool pressed = false;
    int x = 0;
    int y = 0;
};

class InputBoard {
public:
    InputBoard() = default;

    // The script, applied by presented frame number; replaces any other.
    void SetScript(InputScript script);
    // From this presented frame on, the exit combination reads as held
    // (negative: never).
    void SetExitAfterFrames(long frames) { exitAfterFrames_ = frames; }
    // Window pixels per screen pixel (mouse positions are divided by it).
    void SetWindowScale(int scale) { scale_ = scale >= 1 ? scale : 1; }

    // Keyboard, mouse and window closing.
    void HandleWindowEvent(const SDL_Event& event);
    // The window was closed: the exit combination is held from now on.
    void RequestExit() { exitRequested_ = true; }
    // Takes keys and mouse from the open window's current state (cheap;
    // does nothing without a window).
    void PollWindow();

    // The frame by which the script and the exit frame go, for a read made
    // when `presented` frames have been presented. Under the virtual clock
    // (nowUs, its time, not negative) frames also pass while the program
    // keeps reading its input without presenting one, as the input waits do:
    // once it has done so for a quarter of a second, one frame for every
    // 1/60 s, and these frames count on after the next presented frame (from
    // the setting of the script). A program that presents frames as it runs
    // reads by its presented frames alone. Under the real clock (nowUs
    // negative): the presented frame.
    long InputFrame(long presented, int64_t nowUs);

    // The button word at input frame `frame`: held lines, presses not yet
    // read, and the exit combination when it is due. Clears the presses.
    uint32_t ReadButtonWord(long frame);
    // The stylus at input frame `frame`; a touch that ended before it
    // was read reads once.
    StylusReading ReadStylus(long frame);

private:
    void StepScript(long frame);
    void SetKeyHeld(int key, bool held);
    void SetStylus(bool down, int windowX, int windowY);

    InputScript script_;
    size_t nextEvent_ = 0;
    long exitAfterFrames_ = -1;
    int scale_ = 1;
    bool exitRequested_ = false;

    std::bitset<SDLK_LAST> heldKeys_;
    uint32_t keyLines_ = 0;
    uint32_t scriptLines_ = 0;
    uint32_t latchedLines_ = 0;

    StylusReading mouse_;
    StylusReading scriptStylus_;
    StylusReading latchedTouch_;

    int64_t lastWindowPollUs_ = -1000000;

    long lastPresented_ = -1;
    int64_t firstReadUs_ = 0;  // of the reads at lastPresented_
    long passedFrames_ = 0;    // frames passed in earlier waits
    long waitFrames_ = 0;      // frames passed in the wait going on
};

// The board's one input state, set up from the automation settings at first
// use (input script, exit frame, window scale).
InputBoard& TheInputBoard();

// The window front end hands every SDL event here.
void HandleWindowEvent(const SDL_Event& event);

}  // namespace platform
