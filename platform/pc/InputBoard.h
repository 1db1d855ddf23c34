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

    // The script, applied by presented frame number; replaces any other
    // and forgets the presses seen so far.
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

    // The frame by which the script, the exit frame and the presses go, for
    // a read made when `presented` frames have been presented at time nowUs
    // (microseconds of the board's clock). Frames also pass while the program
    // keeps reading its input without presenting one, as the input waits do:
    // once it has done so for a quarter of a second, one frame for every
    // 1/60 s, and these frames count on after the next presented frame (from
    // the setting of the script). A program that presents frames as it runs
    // reads by its presented frames alone.
    long InputFrame(long presented, int64_t nowUs);
    // InputFrame for a read made now: the frames presented so far, on the
    // virtual clock when it runs, else on the host's steady clock.
    long CurrentInputFrame();

    // The button word at input frame `frame`: held lines, the exit
    // combination when it is due or asked for, and every press that began
    // since the frame before, however short: a tap that begins and ends
    // between two frames reads as held by every read of the first frame that
    // reads it.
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
    uint32_t newPresses_ = 0;    // presses begun since the last read
    uint32_t framePresses_ = 0;  // presses shown by the reads of pressFrame_
    long pressFrame_ = -1;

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
// use (input script, exit frame, window scale). From then on an interrupt
// (Ctrl-C) or SIGTERM holds the exit combination for every board, as closing
// the window does; a second one ends the process at once.
InputBoard& TheInputBoard();

// The window front end hands every SDL event here.
void HandleWindowEvent(const SDL_Event& event);

}  // namespace platform
