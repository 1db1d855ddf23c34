/*
 * Bridges the language's screen set-up commands to the screen object, converting each number
 * argument with the command conversions and returning flags as 1 or 0.
 */
#include "gfx2d/ScreenSetupCommands.h"

#include <cstdio>

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/OpenGLRainbows.h"

void GetScreenSize(double& width, double& height) {
    width = g_screen->width;
    height = g_screen->height;
}

void SetViewport(double x, double y, double w, double h) {
    g_screen->SetViewport(CommandInt(x), CommandInt(y), CommandInt(w), CommandInt(h));
}

void CreateOffscreen(double t, double n, double w, double h) {
    g_screen->CreateOffscreen(CommandInt(t), CommandInt(n), CommandInt(w), CommandInt(h));
}

void UseOffscreen(double t) {
    // The test is on the number, before truncation: -0.5 leaves the target.
    if (t < 0) g_screen->LeaveOffscreen();
    else g_screen->UseOffscreen(CommandInt(t));
}

void SetFrameRate(double fps) { g_screen->SetFrameRate(CommandInt(fps)); }

double IsFullScreen() { return g_screen->fullScreen ? 1.0 : 0.0; }

// Any non-zero number, fractions such as 0.5 included, switches drawing on.
void SetDrawSwitch(double v) { g_screen->SetDrawSwitch(v != 0 ? 1 : 0); }

// The text goes through %s, so percent signs in it print as they are.
void PrintToStdout(const StringValue& text) { std::printf("%s", text.CStr()); }
