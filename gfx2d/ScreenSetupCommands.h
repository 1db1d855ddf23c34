// The language's screen set-up commands: size, viewport, off-screen targets,
// frame rate and the small queries.
#pragma once

#include "core/StringValue.h"

// The screen object's width and height.
void GetScreenSize(double& width, double& height);
// A width or height of 0 or less means the whole screen.
void SetViewport(double x, double y, double w, double h);
// Target t (0 ... 31) draws into sprite n of w x h; other targets are
// ignored.
void CreateOffscreen(double t, double n, double w, double h);
// t < 0: back to the screen; else drawing goes into target t (0 ... 31).
void UseOffscreen(double t);
void SetFrameRate(double fps);
// 1.0 or 0.0.
double IsFullScreen();
// No effect on this platform.
void SetDrawSwitch(double v);
// The text on standard output, no line end.
void PrintToStdout(const StringValue& text);
