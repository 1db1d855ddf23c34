// Engine start-up and the frame command.
#pragma once

#include <cstdint>

// 1 at load; while nonzero, ShowFrame ends the program when VOL- and VOL+
// are held together.
extern uint8_t g_exitComboEnabled;
// Nothing sets it on this platform (0); handed to the input object.
extern int32_t g_platformHandle;

// Creates every service in its fixed order (see InitEngine.cpp) and prints
// "Init OK". Registers the end of the program as an exit handler. When the
// video mode cannot be opened it prints a line and ends the program.
int InitEngine(void* platform, int unused1, char* commandLineBuffer, int unused2, const char* projectName);

// The frame command: frame clock, input poll, exit combination, present.
void ShowFrame();

// The screen-mode command: stores the three values, asks the screen object
// (which keeps 320 x 240) and presents five frames.
void SetScreenMode(double width, double height, double fullScreen);

// ExitComboEnabled := (n != 0).
void SetExitComboEnabled(double n);
