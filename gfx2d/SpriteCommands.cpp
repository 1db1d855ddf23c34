/*
 * Turns the language's numeric sprite arguments into calls on the global screen object, converting
 * each number with CommandInt, CommandFloat or CommandColour. The rotated form is the rotozoom
 * call with zoom fixed at 1.
 */
#include "gfx2d/SpriteCommands.h"

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/OpenGLRainbows.h"

void DrawSprite(double n, double x, double y) { g_screen->DrawSprite(CommandInt(n), CommandFloat(x), CommandFloat(y)); }

void DrawSpriteRotated(double n, double x, double y, double angle) {
    g_screen->DrawSpriteRotoZoom(CommandInt(n), CommandFloat(x), CommandFloat(y), CommandFloat(angle), 1.0f);
}

void DrawSpriteRotoZoom(double n, double x, double y, double angle, double zoom) {
    g_screen->DrawSpriteRotoZoom(CommandInt(n), CommandFloat(x), CommandFloat(y), CommandFloat(angle),
                                 CommandFloat(zoom));
}

void DrawSpriteStretched(double n, double x, double y, double w, double h) {
    g_screen->DrawSpriteStretched(CommandInt(n), CommandFloat(x), CommandFloat(y), CommandFloat(w), CommandFloat(h));
}

void DrawSpriteZoomed(double n, double x, double y, double zx, double zy) {
    const int32_t slot = CommandInt(n);
    // The slot is checked before spriteInfo is indexed directly below.
    if (!OpenGLRainbows::IsSpriteSlot(slot)) return;
    const SpriteInfo& info = g_screen->spriteInfo[slot];
    const double w = info.visibleWidth;
    const double h = info.visibleHeight;
    // The stretch is centred on the sprite's visible size: with a visible width of 20 and zx 2,
    // zoomedW is 40 and x moves left by (40 - 20) / 2 = 10, so the centre stays put.
    const double zoomedW = w * zx;
    const double zoomedH = h * zy;
    g_screen->DrawSpriteStretched(slot, CommandFloat(x - (zoomedW - w) / 2), CommandFloat(y - (zoomedH - h) / 2),
                                  CommandFloat(zoomedW), CommandFloat(zoomedH));
}

void GrabSprite(double n, double x, double y, double w, double h) {
    g_screen->GrabSprite(CommandInt(n), CommandInt(x), CommandInt(y), CommandInt(w), CommandInt(h));
}

void SetTransparentColour(double colour) { g_screen->SetTransparentColour(CommandColour(colour)); }

double GetSpriteTextureWord(int32_t n) {
    // Out-of-range slots give 0 rather than indexing spriteInfo.
    if (!OpenGLRainbows::IsSpriteSlot(n)) return 0.0;
    return g_screen->spriteInfo[n].word0;
}

void GetSpriteSize(double n, double& width, double& height) {
    // Both start at 0, so a call that writes nothing reports 0, 0.
    int32_t w = 0, h = 0;
    g_screen->GetSpriteSize(CommandInt(n), &w, &h);
    width = w;
    height = h;
}
