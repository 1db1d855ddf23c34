/*
 * Turns an alpha value into the display's alpha mode and a screen alpha factor clamped to 1;
 * SetAlphaMode only converts the command's number to float first.
 */
#include "gfx2d/AlphaCommands.h"

#include <cmath>
#include <cstdint>

#include "core/NumberConvert.h"
#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"

void ApplyAlphaMode(float a) {
    // Not a number counts as 0.
    if (a == 0.0f || std::isnan(a)) {
        g_gp2xScreen.SetAlpha(0);
        g_screen->alphaFactor = 1.0f;
        return;
    }
    // a x 255 truncated and taken as 16 bits: large values wrap.
    const int16_t s = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(TruncateToInt32(a * 255.0f))));
    if (a < 0.0f) g_gp2xScreen.SetAlpha(s < -1 ? s : static_cast<int16_t>(-1));
    else g_gp2xScreen.SetAlpha(s > 1 ? s : static_cast<int16_t>(1));
    const float magnitude = std::fabs(a);
    g_screen->alphaFactor = magnitude > 1.0f ? 1.0f : magnitude;
}

void SetAlphaMode(double a) { ApplyAlphaMode(CommandFloat(a)); }
