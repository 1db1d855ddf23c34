// Stand-in until the real service lands.
// Declarations of the runtime commands the game calls whose services are
// being finished now: sprites and drawing, keys and the pointer, and sound
// and music loaded by name. Arguments are the language's
// numbers; names are resolved in place, so they are passed by reference.
#pragma once

#include "core/StringValue.h"

// Sprites and drawing.
void LOADSPRITE(StringValue& name, double n);
void SetTransparentColour(double colour);
void DrawSprite(double n, double x, double y);
void DrawSpriteRotated(double n, double x, double y, double angle);
double SpritesCollide(double na, double x1, double y1, double nb, double x2, double y2);
void DrawRect(double x, double y, double w, double h, double colour);

// Keys and pointer.
double IsKeyDown(double code);
void GetMouseState(double& x, double& y, double& b1, double& b2);
void SetMousePosition(double x, double y);

// Sound effects and music by name.
void LoadSoundEffect(StringValue& name, double s, double extra);
void PLAYMUSIC(StringValue& name);
