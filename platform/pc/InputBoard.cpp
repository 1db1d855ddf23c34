#include "platform/pc/InputBoard.h"

#include <SDL/SDL.h>
#include <signal.h>

#include <chrono>
#include <utility>

#include "platform/pc/Board.h"
#include "platform/pc/ButtonLines.h"
#include "platform/pc/KeyboardMap.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/VirtualClock.h"

namespace platform {
namespace {

// The window's state is taken at most this often (a read is cheap; a pump
// of the window's events is not).
constexpr int64_t kWindowPollIntervalUs = 1000;

// Reading the input this long without presenting a frame is a wait, in
// which the input frames go on at the board's 60 Hz.
constexpr int64_t kWaitAfterUs = 250000;
constexpr int64_t kWaitFrameUs = 1000000 / 60;

// Set by an interrupt (Ctrl-C) or a termination request.
volatile sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

// The first SIGINT or SIGTERM holds the exit combination, so that the
// program ends through its END path, as when the window is closed (the
// video and sound library would otherwise take both signals for a close
// request that only a window can see); the next one ends the process.
void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void InputBoard::SetScript(InputScript script) {
    script_ = std::move(script);
    nextEvent_ = 0;
    scriptLines_ = 0;
    scriptStylus_ = StylusReading();
    newPresses_ = 0;
    framePresses_ = 0;
    lastPresented_ = -1;
    passedFrames_ = 0;
    waitFrames_ = 0;
}

long InputBoard::InputFrame(long presented, int64_t nowUs) {
    if (presented != lastPresented_) {
        passedFrames_ += waitFrames_;
        waitFrames_ = 0;
        lastPresented_ = presented;
        firstReadUs_ = nowUs;
    } else if (nowUs - firstReadUs_ >= kWaitAfterUs) {
        waitFrames_ = static_cast<long>((nowUs - firstReadUs_ - kWaitAfterUs) / kWaitFrameUs + 1);
    }
    return presented + passedFrames_ + waitFrames_;
}

long InputBoard::CurrentInputFrame() {
    return InputFrame(PresentedFrameCount(), ClockIsVirtual() ? VirtualMicroseconds() : SteadyMicroseconds());
}

void InputBoard::StepScript(long frame) {
    while (nextEvent_ < script_.events.size() && script_.events[nextEvent_].frame <= frame) {
        const InputScriptEvent& e = script_.events[nextEvent_++];
        switch (e.kind) {
        case InputScriptEvent::Kind::Buttons:
            newPresses_ |= e.lines & ~scriptLines_;
            scriptLines_ = e.lines;
            break;
        case InputScriptEvent::Kind::Touch:
            scriptStylus_ = {true, e.x, e.y};
            latchedTouch_ = scriptStylus_;
            break;
        case InputScriptEvent::Kind::Release:
            scriptStylus_.pressed = false;
            break;
        }
    }
}

void InputBoard::SetKeyHeld(int key, bool held) {
    uint32_t lines = LinesForKey(key);
    if (lines == 0 || key < 0 || key >= SDLK_LAST) return;
    if (held && !heldKeys_[static_cast<size_t>(key)]) newPresses_ |= lines;
    heldKeys_[static_cast<size_t>(key)] = held;
    size_t count = 0;
    const KeyBinding* map = KeyboardMap(&count);
    keyLines_ = 0;
    for (size_t i = 0; i < count; ++i)
        if (heldKeys_[static_cast<size_t>(map[i].key)]) keyLines_ |= map[i].lines;
}

void InputBoard::SetStylus(bool down, int windowX, int windowY) {
    mouse_.x = windowX / scale_;
    mouse_.y = windowY / scale_;
    if (down && !mouse_.pressed) latchedTouch_ = {true, mouse_.x, mouse_.y};
    mouse_.pressed = down;
}

void InputBoard::HandleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        SetKeyHeld(event.key.keysym.sym, true);
        break;
    case SDL_KEYUP:
        SetKeyHeld(event.key.keysym.sym, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            SetStylus(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        break;
    case SDL_MOUSEMOTION:
        SetStylus((event.motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0, event.motion.x, event.motion.y);
        break;
    case SDL_QUIT:
        RequestExit();
        break;
    default:
        break;
    }
}

void InputBoard::PollWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface()) return;
    int64_t now = SteadyMicroseconds();
    if (now - lastWindowPollUs_ < kWindowPollIntervalUs) return;
    lastWindowPollUs_ = now;
    // Pumping only moves the window's events into SDL's queue and state;
    // the window front end still receives every event.
    SDL_PumpEvents();
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyState(&keyCount);
    size_t count = 0;
    const KeyBinding* map = KeyboardMap(&count);
    for (size_t i = 0; i < count; ++i)
        if (map[i].key < keyCount) SetKeyHeld(map[i].key, keys[map[i].key] != 0);
    int x = 0, y = 0;
    Uint8 buttons = SDL_GetMouseState(&x, &y);
    SetStylus((buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0, x, y);
    SDL_Event quit;
    if (SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0) RequestExit();
}

uint32_t InputBoard::ReadButtonWord(long frame) {
    StepScript(frame);
    if (frame != pressFrame_) {
        pressFrame_ = frame;
        framePresses_ = 0;
    }
    framePresses_ |= newPresses_;
    newPresses_ = 0;
    uint32_t word = keyLines_ | scriptLines_ | framePresses_;
    const bool exitDue = exitAfterFrames_ >= 0 && frame >= exitAfterFrames_;
    if (exitRequested_ || g_interrupted || exitDue) word |= kLineExitCombination;
    return word;
}

StylusReading InputBoard::ReadStylus(long frame) {
    StepScript(frame);
    StylusReading r;
    if (mouse_.pressed) r = mouse_;
    else if (scriptStylus_.pressed) r = scriptStylus_;
    else if (latchedTouch_.pressed) r = latchedTouch_;
    latchedTouch_.pressed = false;
    return r;
}

InputBoard& TheInputBoard() {
    static InputBoard board = [] {
        InputBoard b;
        const SimSettings& s = GetSimSettings();
        b.SetExitAfterFrames(s.exitAfterFrames);
        b.SetWindowScale(s.scale);
        if (!s.inputScript.empty()) b.SetScript(LoadInputScript(s.inputScript));
        CatchInterrupts();
        return b;
    }();
    return board;
}

void HandleWindowEvent(const SDL_Event& event) { TheInputBoard().HandleWindowEvent(event); }

}  // namespace platform
