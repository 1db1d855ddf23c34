/*
 * Converts the language's numbers for rectangle, line and pixel commands and forwards them to the
 * screen object.
 */
#include "gfx2d/PrimitiveCommands.h"

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/OpenGLRainbows.h"

void DrawRect(double x, double y, double w, double h, double colour) {
    // Sizes stay fractional here because the screen object folds a negative size over before
    // truncating: x 10 with w -2.5 gives x 8.5, w 2.5, so x 8 and w 2.
    g_screen->DrawRect(CommandFloat(x), CommandFloat(y), CommandFloat(w), CommandFloat(h), CommandColour(colour));
}

void DrawLine(double x1, double y1, double x2, double y2, double colour) {
    g_screen->DrawLine(CommandFloat(x1), CommandFloat(y1), CommandFloat(x2), CommandFloat(y2), CommandColour(colour));
}

void SetPixel(double x, double y, double colour) {
    g_screen->SetPixel(CommandFloat(x), CommandFloat(y), CommandColour(colour));
}

double GetPixel(double x, double y) { return ColourResult(g_screen->GetPixel(CommandInt(x), CommandInt(y))); }
