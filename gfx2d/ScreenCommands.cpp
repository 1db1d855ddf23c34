// Stand-in until the real service lands.
#include "gfx2d/ScreenCommands.h"

#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"

int32_t g_currentFont = 0;

void ClearScreenAndBackground() {}

void GetScreenSize(double& width, double& height) {
    width = g_screen ? g_screen->width : 0;
    height = g_screen ? g_screen->height : 0;
}

void LoadFont(StringValue&, double) {}

void GetFontSize(double& width, double& height) {
    width = 0;
    height = 0;
}

void PrintText(const StringValue&, double, double) {}
