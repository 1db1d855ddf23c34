// The runtime's one input object: the GP2X button device and touchscreen,
// presented as joystick 0, keyboard keys (DirectInput scan codes), a pointer
// and typed characters.
#pragma once

#include <cstdint>

#include "input_sound/JoystickState.h"
#include "input_sound/MouseState.h"

// Bits of the button word as the button device reports them.
enum : uint32_t {
    kGpioUp = 1u << 0,
    kGpioUpLeft = 1u << 1,
    kGpioLeft = 1u << 2,
    kGpioDownLeft = 1u << 3,
    kGpioDown = 1u << 4,
    kGpioDownRight = 1u << 5,
    kGpioRight = 1u << 6,
    kGpioUpRight = 1u << 7,
    kGpioStart = 1u << 8,
    kGpioSelect = 1u << 9,
    kGpioL = 1u << 10,
    kGpioR = 1u << 11,
    kGpioA = 1u << 12,
    kGpioB = 1u << 13,
    kGpioX = 1u << 14,
    kGpioY = 1u << 15,
    kGpioVolUp = 1u << 16,
    kGpioVolDown = 1u << 17,
    kGpioStickPress = 1u << 18,
};

// Joystick buttons of the decoded state.
enum : int {
    kJoyA = 0,
    kJoyB = 1,
    kJoyX = 2,
    kJoyY = 3,
    kJoyStickPress = 4,
    kJoyStart = 5,
    kJoySelect = 6,
    kJoyVolDown = 7,
    kJoyVolUp = 8,
    kJoyL = 9,
    kJoyR = 10,
};

class Gp2xInput {
public:
    Gp2xInput();
    ~Gp2xInput();
    Gp2xInput(const Gp2xInput&) = delete;
    Gp2xInput& operator=(const Gp2xInput&) = delete;

    // Opens the button device, the touchscreen and the calibration file.
    // The arguments have no effect on this platform.
    void Open(int platformHandle, void* platformArgument, int inputOption);
    // Reads the button word (0 and a log line when the read comes short).
    void Poll();
    // Decodes the button word into state; always 1 (the number is not used).
    int GetJoystickState(JoystickState* state, int joystick);
    int GetJoystickCount() const { return joystickCount; }
    // "GP2X" (5 bytes with its terminator) for an existing joystick, else "".
    void GetJoystickName(char* buffer, int index) const;
    // The pointer from the touchscreen, refreshed at most every 32 ms.
    // 1, or 0 when there is no touchscreen or a refresh read fails.
    int GetMouseState(MouseState* state);
    // 1 when a pointer button is down.
    int IsMouseButtonDown();
    void SetForceFeedback(int joystick, double a, double b, double c);
    // The character a key types, or 0.
    static int KeyCodeToChar(int code);
    // The character of a newly pressed key (0..255), or 0.
    int ReadTypedChar();
    // 1 when ReadTypedChar gives a character (which is consumed), else 0.
    int AnyKeyDown();

    // Fields, in the object's order.
    int32_t pointerX;
    int32_t pointerY;
    uint32_t buttonWord;
    int buttonDevice;
    int touchDevice;
    uint8_t pointerFlag;
    int32_t joystickCount;
    uint8_t newFrameFlag;
    int16_t lastTouchX;
    int16_t lastTouchY;
    int16_t lastTouchZ;

private:
    // Reads the button word without touching buttonWord on a short read.
    uint32_t ReadButtonWord();
};

// The process-wide input object; null until the engine creates it.
extern Gp2xInput* g_input;

// Forgets what the input layer keeps between calls, as at start: the
// pointer state of the last touchscreen refresh, the time of the next one
// and the last typed character.
void ResetInputState();

