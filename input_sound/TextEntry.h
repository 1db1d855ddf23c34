// Line entry of text and numbers on screen: the typed line is drawn with the
// current font over a frozen copy of the screen, one frame per typed
// character or idle round, with a blinking "_" cursor.
#pragma once

#include "core/StringValue.h"

// Edits text in place at (x, y) until START (line feed): characters are
// appended, backspace cuts the last one. Uses background slot 3 while it
// runs and empties it at the end.
void InputTextLine(StringValue& text, double x, double y);
// "File:" followed by the typed text, entered at (0, 100).
StringValue RequestFileName();
// The typed text at (x, y) read as a number (no number gives 0).
double InputNumber(double x, double y);
