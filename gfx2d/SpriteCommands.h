// The language's sprite commands: drawing whole sprites, grabbing the
// screen into a sprite, the key colour and sprite sizes. Sprite numbers
// outside 0 ... 65535 are ignored (no effect, results 0).
#pragma once

#include <cstdint>

void DrawSprite(double n, double x, double y);
// Rotated by angle degrees about the sprite's centre, zoom 1.
void DrawSpriteRotated(double n, double x, double y, double angle);
void DrawSpriteRotoZoom(double n, double x, double y, double angle, double zoom);
void DrawSpriteStretched(double n, double x, double y, double w, double h);
// Zoomed by zx, zy about the sprite's centre (its visible size).
void DrawSpriteZoomed(double n, double x, double y, double zx, double zy);
void GrabSprite(double n, double x, double y, double w, double h);
// The key colour (0xBBGGRR) of sprites and fonts loaded or grabbed later.
void SetTransparentColour(double colour);
// The first word of sprite n's record.
double GetSpriteTextureWord(int32_t n);
// The sprite's picture size; 0, 0 when empty.
void GetSpriteSize(double n, double& width, double& height);
