/*
 * Background slot 0 is the picture that starts each frame; slots 1 and 2 serve only as scratch
 * during the cross-fade. The commands pair the screen object's background slots with clearing the
 * display.
 */
#include "gfx2d/BackgroundCommands.h"

#include <cstdio>

#include "core/Engine.h"
#include "core/Services.h"
#include "gfx2d/AlphaCommands.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/ImageNameResolve.h"
#include "gfx2d/OpenGLRainbows.h"

namespace {

// This is the fade length and also the divisor that turns the remaining time into an alpha.
constexpr double kFadeMilliseconds = 1500.0;

}  // namespace

void ClearScreenAndBackground() {
    g_screen->FreeBackground(0);
    g_gp2xScreen.Clear();
}

void GrabBackground() { g_screen->GrabBackground(0); }

void Loadbmp(StringValue& name) {
    std::puts("Loadbmp");
    std::puts("Dravlining");
    OpenGLRainbows& screen = *g_screen;
    // A name that does not resolve ends like a failed load: background 0 empty and the screen
    // black.
    if (!ResolveImageNameInPlace(name)) {
        std::puts("failed");
        screen.FreeBackground(0);
        g_gp2xScreen.Clear();
        return;
    }
    std::puts("OK?");
    if (screen.LoadBackground(0, name.CStr())) {
        screen.DrawBackground(0);
    } else {
        screen.FreeBackground(0);
        g_gp2xScreen.Clear();
    }
}

void LoadBackgroundFaded(StringValue& name) {
    if (!ResolveImageNameInPlace(name)) return;
    OpenGLRainbows& screen = *g_screen;
    // Slot 2 grabs the current screen before anything is cleared, so the old picture can fade out.
    screen.GrabBackground(2);
    screen.LoadBackground(1, name.CStr());
    screen.FreeBackground(0);
    g_gp2xScreen.Clear();

    const double end = screen.Now() + kFadeMilliseconds;
    float a = 0.9f;
    do {
        // The old screen fades out as the new picture fades in.
        ApplyAlphaMode(a);
        screen.DrawBackground(2);
        ApplyAlphaMode(1.0f - a);
        screen.DrawBackground(1);
        ShowFrame();
        // a is the share of time left: with 750 ms remaining it is 0.5, an even mix. The loop ends
        // once a leaves the range (0, 1), that is, when the time is up.
        a = static_cast<float>((end - screen.Now()) / kFadeMilliseconds);
    } while (a > 0.0f && a < 1.0f);

    screen.FreeBackground(1);
    screen.FreeBackground(2);
    // The file is read a second time, into the slot that starts every frame.
    screen.LoadBackground(0, name.CStr());
    // Mode 0 makes the final picture, and the frames after it, draw opaque.
    ApplyAlphaMode(0.0f);
    screen.DrawBackground(0);
    ShowFrame();
}
