// Stand-in until the real service lands.
#include "gfx2d/ScreenCommands.h"

#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"

void ClearScreenAndBackground() {}

void GetScreenSize(double& width, double& height) {
    width = g_screen ? g_screen->width : 0;
    height = g_screen ? g_screen->height : 0;
}
