// The language's font and text commands. They work on one process-wide
// current font number, always within 0 ... 31.
#pragma once

#include <cstdint>

#include "core/StringValue.h"

extern int32_t g_currentFont;

// Current font := n truncated toward zero, held within 0 ... 31.
void SetFont(double n);
// Makes font n (held within 0 ... 31) current and loads the font picture
// name into it; the name is resolved in place by the general resolver, so
// the caller's string holds the resolved name afterwards. A name that does
// not resolve or load gives the built-in font.
void LoadFont(StringValue& name, double n);
// Character width and height of the current font.
void GetFontSize(double& width, double& height);
// Prints the text with the current font, top-left corner at viewport point
// (x, y) (taken as floats, then truncated).
void PrintText(const StringValue& text, double x, double y);
void PrintText(const char* text, double x, double y);
// Prints the number's text (as a string gets it) like PrintText.
void PrintNumber(double number, double x, double y);
