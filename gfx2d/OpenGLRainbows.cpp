// Stand-in until the real service lands.
#include "gfx2d/OpenGLRainbows.h"

#include "core/FrameClock.h"
#include "gfx2d/Gp2xScreen.h"

OpenGLRainbows::OpenGLRainbows() = default;
OpenGLRainbows::~OpenGLRainbows() = default;

int OpenGLRainbows::OpenVideo(void*, int32_t w, int32_t h, int32_t, int32_t framesPerSecond, int32_t, int32_t) {
    SetFrameRate(framesPerSecond);
    width = w;
    height = h;
    fullScreen = 0;
    g_gp2xScreen.Open(w, h, 0);
    nextFrameTime = ClockMilliseconds(clockOrigin);
    SetViewport(0, 0, 0, 0);
    ready = 1;
    return 1;
}

void OpenGLRainbows::SetFrameRate(int32_t framesPerSecond) {
    frameInterval = framesPerSecond > 0 ? 1000.0 / framesPerSecond : 2.0;
}

double OpenGLRainbows::PresentFrame() {
    g_gp2xScreen.Flip();
    g_gp2xScreen.Clear();
    double start = ClockMilliseconds(clockOrigin);
    double now = start;
    while (!(now > nextFrameTime)) now = ClockMilliseconds(clockOrigin);
    nextFrameTime += frameInterval;
    if (frameInterval > 0) {
        while (now > nextFrameTime) nextFrameTime += frameInterval;
    }
    return (now - start) + 1.0;
}

int OpenGLRainbows::PumpEvents() { return 1; }

int OpenGLRainbows::EnterFullScreen() {
    fullScreen = 1;
    return 1;
}

int OpenGLRainbows::LeaveFullScreen() {
    fullScreen = 0;
    return 1;
}

void OpenGLRainbows::ChangeScreenMode(int32_t, int32_t, int32_t, int32_t) {}

void OpenGLRainbows::SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) {
        w = width;
        h = height;
    }
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
}

void OpenGLRainbows::DrawBackground(int32_t) {}
