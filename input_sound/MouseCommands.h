// The language's pointer commands over the touchscreen.
#pragma once

// Refreshes the pointer, clamps it into the screen, and gives its position
// and buttons 1 and 2 (1 down, 0 up).
void GetMouseState(double& x, double& y, double& b1, double& b2);
// By index: 0 dx, 1 dy, 2 dz, 3..5 buttons 0..2 (1 or 0); other indexes
// and a failed refresh give 0.
double GetMouseAxis(double i);
// Moves the pointer (not clamped here; GetMouseState clamps it).
void SetMousePosition(double x, double y);
// The input object's pointer flag := (v != 0).
void SetPointerFlag(double v);
