// The language's screenshot commands: the screen or a sprite written as a
// PNG file (a name of more than four characters ending in ".png", any
// case) or a 24-bit BMP file (any other name). Results: 1 written, 0 not.
#pragma once

#include "core/StringValue.h"

double SaveScreen(const StringValue& name);
// Sprite n (truncated toward zero); a number outside the sprite slots
// writes nothing.
double SaveSprite(const StringValue& name, double n);
