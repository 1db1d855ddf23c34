// The language's background commands. Background slot 0, when it holds a
// picture, starts every new frame; names are data-file names resolved in
// place by the general resolver.
#pragma once

#include "core/StringValue.h"

// Empties background 0 and blackens the back buffer.
void ClearScreenAndBackground();
// Background 0 := the whole back buffer.
void GrabBackground();
// Loads the picture into background 0 and draws it; prints "Loadbmp",
// "Dravlining", then "failed" (background 0 emptied, screen black) or
// "OK?".
void Loadbmp(StringValue& name);
// Cross-fades from the current screen to the picture over 1500 ms, running
// the frames itself; the picture ends up in background 0. Background slots
// 1 and 2 serve as scratch and are left empty. A name that does not
// resolve does nothing.
void LoadBackgroundFaded(StringValue& name);
