// The language's sprite loading commands. Names are data-file names,
// resolved in place by the general resolver (the caller's string holds the
// resolved name afterwards). Sprite numbers outside 0 ... 65535 are ignored
// (nothing is resolved or loaded; result 0).
#pragma once

#include "core/StringValue.h"

// Empties sprite n, then loads the picture with the current sprite key
// colour. A name that does not resolve prints
// "LOADSPRITE: failed to open file: <name>" and leaves the sprite empty.
void LOADSPRITE(StringValue& name, double n);
// As LOADSPRITE with the fixed key colour 0x8000FF and no message; 1 when
// the sprite loaded, else 0.
double LoadSpriteDefaultKey(StringValue& name, double n);
// LOADSPRITE of a copy of the name (the caller's text stays), then, when the
// sprite holds a picture, its animation frame size w x h.
void LoadAnim(const StringValue& name, double n, double w, double h);
