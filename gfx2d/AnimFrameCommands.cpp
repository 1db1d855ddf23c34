/*
 * Converts each command's numbers to int sprite and frame numbers and float geometry, then
 * forwards them to the matching method of the shared screen object.
 */
#include "gfx2d/AnimFrameCommands.h"

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/OpenGLRainbows.h"

void DrawAnimFrame(double n, double k, double x, double y) {
    g_screen->DrawAnimFrame(CommandInt(n), CommandInt(k), CommandFloat(x), CommandFloat(y));
}

void DrawAnimFrameRotoZoom(double n, double k, double x, double y, double angle, double zoom) {
    g_screen->DrawAnimFrameRotoZoom(CommandInt(n), CommandInt(k), CommandFloat(x), CommandFloat(y),
                                    CommandFloat(angle), CommandFloat(zoom));
}

void DrawAnimFrameStretched(double n, double k, double x, double y, double w, double h) {
    g_screen->DrawAnimFrameStretched(CommandInt(n), CommandInt(k), CommandFloat(x), CommandFloat(y),
                                     CommandFloat(w), CommandFloat(h));
}
