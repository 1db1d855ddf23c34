/*
 * Turns the GP2X button device and touchscreen into joystick, pointer and typed-character state.
 * Open opens both devices and, when the touchscreen opened, loads its calibration. Poll reads the
 * 32-bit button word into buttonWord, and GetJoystickState decodes that word into axes and 11
 * buttons. ReadTypedChar reads the word itself and maps it through KeyCodeIsDown to a character.
 * GetMouseState reads the touchscreen at most every 32 ms, averages up to six pressed samples, and
 * keeps the result in file-level state that ResetInputState clears.
 */
#include "input_sound/Gp2xInput.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "input_sound/KeyMap.h"
#include "input_sound/TouchCalibration.h"
#include "platform/Clock.h"
#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"

namespace {

// Process-wide state of the input layer.
MouseState g_cachedMouse;
uint32_t g_mouseRefreshMs = 0;
int g_lastTypedChar = 0;

constexpr uint32_t kTouchRefreshMs = 32;
// The averaging loop takes at most six pressed samples and makes at most eight reads beyond the
// first, so it is bounded even while the pen lifts.
constexpr int kTouchMaxSamples = 6;
constexpr int kTouchMaxExtraReads = 8;
// Averages outside 0..319 across and 0..239 down are treated as off the screen and not accepted.
constexpr int kScreenWidth = 320;
constexpr int kScreenLastRow = 239;

struct TouchSample {
    uint16_t pressure;
    uint16_t x;
    uint16_t y;
};

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// One 16-byte sample; false when the read fails or comes short.
bool ReadTouchSample(int fd, TouchSample* sample) {
    uint8_t record[16];
    // Only the first six of the sixteen bytes are used: pressure, x and y.
    ssize_t n = platform::ReadDevice(fd, record, sizeof record);
    if (n != static_cast<ssize_t>(sizeof record)) return false;
    sample->pressure = Le16(record);
    sample->x = Le16(record + 2);
    sample->y = Le16(record + 4);
    return true;
}

// Gives 1 or 0, so an axis can be formed as one side minus the other.
int Any(uint32_t word, uint32_t bits) { return (word & bits) ? 1 : 0; }

}  // namespace

void ResetInputState() {
    g_cachedMouse = MouseState{};
    g_mouseRefreshMs = 0;
    g_lastTypedChar = 0;
}

Gp2xInput::Gp2xInput()
    : pointerX(100),
      pointerY(100),
      buttonWord(0),
      buttonDevice(-1),
      touchDevice(-1),
      pointerFlag(0),
      joystickCount(0),
      newFrameFlag(1),
      lastTouchX(0),
      lastTouchY(0),
      lastTouchZ(0) {}

Gp2xInput::~Gp2xInput() {
    pointerFlag = 1;
    if (buttonDevice != -1) platform::CloseDevice(buttonDevice);
    if (touchDevice != -1) platform::CloseDevice(touchDevice);
    buttonDevice = -1;
    touchDevice = -1;
}

void Gp2xInput::Open(int, void*, int) {
    joystickCount = 1;
    buttonDevice = platform::OpenDevice(platform::kButtonDevice, O_RDWR | O_NONBLOCK);
    touchDevice = platform::OpenDevice(platform::kTouchDevice, O_RDONLY | O_NOCTTY);
    if (buttonDevice < 0) {
        buttonDevice = -1;
        std::puts("GPIO device not present");
    }
    if (touchDevice < 0) {
        touchDevice = -1;
        std::puts("wm97xx device not present\n");
    } else {
        LoadTouchCalibration(platform::kPointerCalibration, &g_touchCalibration);
    }
    buttonWord = 0;
}

uint32_t Gp2xInput::ReadButtonWord() {
    uint32_t word = 0;
    ssize_t n = platform::ReadDevice(buttonDevice, &word, sizeof word);
    if (n != static_cast<ssize_t>(sizeof word)) {
        std::puts("GPIO READ ERROR");
        return 0;
    }
    return word;
}

void Gp2xInput::Poll() {
    buttonWord = 0;
    buttonWord = ReadButtonWord();
}

int Gp2xInput::GetJoystickState(JoystickState* state, int) {
    const uint32_t g = buttonWord;
    // With Right and UpRight held, x = 1 - 0 = 1 and y = 0 - 1 = -1, which is a diagonal.
    int x = Any(g, kGpioDownRight | kGpioRight | kGpioUpRight) - Any(g, kGpioUpLeft | kGpioLeft | kGpioDownLeft);
    int y = Any(g, kGpioDownLeft | kGpioDown | kGpioDownRight) - Any(g, kGpioUp | kGpioUpLeft | kGpioUpRight);
    // With Up and UpRight held, x = 1 and y = -1. Vertical is true and horizontal is false, so x
    // becomes 0 and the stick reads straight up.
    if (x != 0 && y != 0) {
        // A straight direction held with a neighbouring diagonal counts as
        // the straight one; a diagonal alone stays a diagonal.
        bool vertical = (g & (kGpioUp | kGpioDown)) != 0;
        bool horizontal = (g & (kGpioLeft | kGpioRight)) != 0;
        if (vertical && !horizontal) x = 0;
        if (horizontal && !vertical) y = 0;
    }
    int rx = Any(g, kGpioR) - Any(g, kGpioL);
    int rz = Any(g, kGpioVolDown) - Any(g, kGpioVolUp);

    // Zeroing first leaves z, ry, the sliders and buttons 11..31 at 0.
    std::memset(state, 0, sizeof *state);
    state->x = x * kAxisFull;
    state->y = y * kAxisFull;
    state->rx = rx * kAxisFull;
    state->rz = rz * kAxisFull;
    for (uint32_t& hat : state->hats) hat = kHatCentred;
    // The order matches the kJoy indexes, so buttons[kJoyL] is the L control.
    static constexpr uint32_t kButtonBits[11] = {kGpioA,      kGpioB,      kGpioX,       kGpioY,
                                                 kGpioStickPress, kGpioStart, kGpioSelect, kGpioVolDown,
                                                 kGpioVolUp,  kGpioL,      kGpioR};
    for (int i = 0; i < 11; ++i) state->buttons[i] = (g & kButtonBits[i]) ? 1 : 0;
    return 1;
}

void Gp2xInput::GetJoystickName(char* buffer, int index) const {
    if (index >= 0 && index < joystickCount) std::memcpy(buffer, "GP2X", 5);
    else buffer[0] = '\0';
}

int Gp2xInput::GetMouseState(MouseState* out) {
    *out = g_cachedMouse;
    uint32_t now = platform::TicksMs();
    // Inside the interval the cached state is returned as it is, with 1 and no read.
    if (now < g_mouseRefreshMs) return 1;
    g_mouseRefreshMs = now + kTouchRefreshMs;
    // Buttons and dz are cleared on every refresh, so a refresh without an accepted touch reports
    // nothing pressed while dx and dy keep their cached values.
    out->buttons[0] = out->buttons[1] = out->buttons[2] = 0;
    out->dz = 0;
    if (touchDevice == -1) {
        // The refresh time is already advanced, so calls in the next 32 ms return the cache, which
        // this path does not update.
        std::memset(out, 0, sizeof *out);
        return 0;
    }
    TouchSample sample;
    // A failed read returns 0 and leaves the cache as it was.
    if (!ReadTouchSample(touchDevice, &sample)) return 0;
    // Pen up: the cleared-button state becomes the cache.
    if (sample.pressure == 0) {
        g_cachedMouse = *out;
        return 1;
    }
    const TouchCalibration& cal = g_touchCalibration;
    int64_t sumX = CalibratedTouchX(cal, sample.x);
    int64_t sumY = CalibratedTouchY(cal, sample.y);
    int64_t count = 1;
    // A read that fails or has zero pressure uses up an extra read without counting, so at most
    // nine reads happen.
    for (int extraReads = 0; count < kTouchMaxSamples && extraReads < kTouchMaxExtraReads; ++extraReads) {
        if (!ReadTouchSample(touchDevice, &sample) || sample.pressure == 0) continue;
        sumX += CalibratedTouchX(cal, sample.x);
        sumY += CalibratedTouchY(cal, sample.y);
        ++count;
    }
    // Three samples whose x values sum to 300 give (300 << 16) / 3 >> 16 = 100.
    int64_t ax = ((sumX << 16) / count) >> 16;
    int64_t ay = ((sumY << 16) / count) >> 16;
    // An off-screen average leaves the buttons at 0 and the pointer unchanged, yet that state is
    // still cached.
    if (ax >= 0 && ax < kScreenWidth && ay >= 0 && ay <= kScreenLastRow) {
        out->buttons[0] = 1;
        // dx and dy are measured from the last accepted touch, so the first touch after a lift is
        // reported as a jump from where the last one ended.
        out->dx = static_cast<int16_t>(ax - lastTouchX);
        out->dy = static_cast<int16_t>(ay - lastTouchY);
        pointerX = static_cast<int32_t>(ax);
        pointerY = static_cast<int32_t>(ay);
        lastTouchX = static_cast<int16_t>(ax);
        lastTouchY = static_cast<int16_t>(ay);
        lastTouchZ = out->dz;
    }
    g_cachedMouse = *out;
    return 1;
}

int Gp2xInput::IsMouseButtonDown() {
    newFrameFlag = 1;
    MouseState state;
    GetMouseState(&state);
    return (state.buttons[0] || state.buttons[1] || state.buttons[2]) ? 1 : 0;
}

void Gp2xInput::SetForceFeedback(int, double, double, double) {}

int Gp2xInput::KeyCodeToChar(int code) {
    switch (code) {
    case 14: return 8;             // Backspace
    case 28: case 156: return 10;  // Return, keypad Enter
    case 29: case 42: case 54: case 56: case 58: case 69: case 221: return 0;  // modifiers
    default: return code < 32 ? 0 : code;
    }
}

int Gp2xInput::ReadTypedChar() {
    buttonWord = 0;
    buttonWord = ReadButtonWord();
    JoystickState state;
    GetJoystickState(&state, 0);
    int ch = 0;
    // The lowest scan code that is down and types a character wins.
    for (int code = 0; code <= 254; ++code) {
        if (!KeyCodeIsDown(state, static_cast<unsigned>(code))) continue;
        ch = KeyCodeToChar(code);
        if (ch == 0) continue;
        bool shifted = state.buttons[kJoyL] || state.buttons[kJoyR];
        if (shifted && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
        break;
    }
    // A character equal to the last one gives 0, so a held key types once. When no key types, 0 is
    // stored, which lets the same key type again.
    if (ch == g_lastTypedChar) return 0;
    g_lastTypedChar = ch;
    return ch;
}

int Gp2xInput::AnyKeyDown() { return ReadTypedChar() != 0 ? 1 : 0; }
