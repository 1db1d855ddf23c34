// Stand-in until the real service lands.
// The screen object: video mode, frame presentation and the viewport.
#pragma once

#include <sys/time.h>

#include <cstdint>

class OpenGLRainbows {
public:
    OpenGLRainbows();
    virtual ~OpenGLRainbows();

    int OpenVideo(void* platform, int32_t width, int32_t height, int32_t mode, int32_t framesPerSecond,
                  int32_t screenOption, int32_t fullScreen);
    void SetFrameRate(int32_t framesPerSecond);
    double PresentFrame();
    int PumpEvents();
    int EnterFullScreen();
    int LeaveFullScreen();
    void ChangeScreenMode(int32_t width, int32_t height, int32_t mode, int32_t fullScreen);
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawBackground(int32_t background);

    float alphaFactor = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t fullScreen = 0;
    int32_t viewport[4] = {0, 0, 0, 0};
    uint8_t ready = 0;
    double nextFrameTime = 0;
    double frameInterval = 0;
    timeval clockOrigin = {0, 0};
};
