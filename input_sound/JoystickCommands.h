// The language's joystick commands in the DirectInput style: axes scaled to
// -1 .. 1, buttons and point-of-view hats. Every query reads the button
// device afresh and decodes it.
#pragma once

#include "core/StringValue.h"

// Button b (0..31) of joystick j: 0 or 1; 0 for b outside 0..31.
double GetJoystickButton(double j, double b);
// First hat: right 1, left -1, else 0.
double GetJoystickHatX(double j);
// First hat: up -1, down 1, else 0.
double GetJoystickHatY(double j);
// An axis divided by 32767, kept within -1 .. 1.
double GetJoystickX(double j);
double GetJoystickY(double j);
double GetJoystickZ(double j);
double GetJoystickRX(double j);
double GetJoystickRY(double j);
double GetJoystickRZ(double j);
// Joystick 0: x and y as whole numbers (-1, 0, 1), buttons 0 and 1.
void GetJoystick0(double& x, double& y, double& b0, double& b1);
// 1 once the devices are open.
double GetJoystickCount();
// "GP2X" for joystick 0, else "".
StringValue GetJoystickName(double j);
// Force feedback: no effect on this platform.
void SetJoystickForce(double j, double a, double b, double c);

struct JoystickState;
// Reads the button device and decodes it as joystick j.
void ReadJoystick(int j, JoystickState* state);
// An axis value as the axis commands give it.
double ScaledJoystickAxis(int value);
