// Stand-in until the real service lands.
#include "gfx2d/Gp2xScreen.h"

#include "core/StaticOrder.h"

// The display object is built before the runtime's other static objects and
// destroyed after them.
Gp2xScreen g_gp2xScreen GP2X_STATIC_ORDER(kStaticOrderDisplay);

void Gp2xScreen::SetAlpha(int16_t alphaMode) { alpha = alphaMode; }
