// Stand-in until the real service lands.
// The 2D and font commands that engine start-up uses.
#pragma once

#include <cstdint>

#include "core/StringValue.h"

extern int32_t g_currentFont;

void ClearScreenAndBackground();
void GetScreenSize(double& width, double& height);
void LoadFont(StringValue& name, double n);
void GetFontSize(double& width, double& height);
void PrintText(const StringValue& text, double x, double y);
