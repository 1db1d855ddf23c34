/*
 * Sends the screenshot commands to g_screen and returns 0 when there is no screen. SaveSprite
 * truncates the sprite number toward zero first.
 */
#include "gfx2d/ImageFileCommands.h"

#include "core/NumberConvert.h"
#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"

double SaveScreen(const StringValue& name) {
    if (!g_screen) return 0.0;
    return g_screen->SaveScreen(name.CStr());
}

double SaveSprite(const StringValue& name, double n) {
    if (!g_screen) return 0.0;
    return g_screen->SaveSprite(TruncateToInt32(n), name.CStr());
}
