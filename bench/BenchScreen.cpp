/*
 * Opens one 320 x 240 screen object on first call, after defaulting the simulator's video and
 * clock variables where unset, and never frees it.
 */
#include "BenchScreen.h"

#include <cstdlib>

#include "platform/pc/SimSettings.h"

OpenGLRainbows& BenchScreen() {
    static OpenGLRainbows* screen = [] {
        setenv("GP2X_SIM_VIDEO", "headless", 0);
        setenv("GP2X_SIM_CLOCK", "virtual", 0);
        platform::ReloadSimSettings();
        auto* opened = new OpenGLRainbows();
        opened->OpenVideo(nullptr, 320, 240, 0, 60, 0, 0);
        return opened;
    }();
    return *screen;
}
