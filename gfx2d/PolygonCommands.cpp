/*
 * Hands the polygon commands' numbers to the screen object: a start binds the sprite and empties
 * the vertex list, each vertex appends, end draws.
 */
#include "gfx2d/PolygonCommands.h"

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/OpenGLRainbows.h"

void StartPolygon(double n) { g_screen->StartPolygon(CommandInt(n)); }

void AddPolygonVertex(double x, double y, double tx, double ty, double colour) {
    g_screen->AddPolygonVertex(CommandInt(x), CommandInt(y), CommandFloat(tx), CommandFloat(ty),
                               CommandColour(colour));
}

void EndPolygon() { g_screen->EndPolygon(); }
