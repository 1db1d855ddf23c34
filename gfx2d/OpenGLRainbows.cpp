// The screen object: slots, video mode, frame presentation and the viewport.
#include "gfx2d/OpenGLRainbows.h"

#include <algorithm>
#include <cstring>

#include "core/FrameClock.h"
#include "gfx2d/Gp2xScreen.h"
#include "gl/RenderContext.h"
#include "platform/Clock.h"

OpenGLRainbows::OpenGLRainbows()
    : spriteInfo(nullptr),
      alphaFactor(0.0f),
      currentOffscreen(-1),
      width(0),
      height(0),
      fullScreen(0),
      viewportX(0),
      viewportY(0),
      viewportWidth(0),
      viewportHeight(0),
      spriteKey(kDefaultSpriteKey),
      fontKey(kDefaultFontKey),
      ready(0),
      nextFrameTime(0.0),
      frameInterval(0.0),
      clockOrigin{0, 0} {
    // The () zeroes every record, so the frame size and the two words start at 0. ResetSpriteInfo
    // then marks each slot empty, and it skips the words because ready is still 0.
    spriteInfo = new SpriteInfo[kSpriteSlotCount]();
    for (int32_t n = 0; n < kSpriteSlotCount; ++n) ResetSpriteInfo(n);
}

OpenGLRainbows::~OpenGLRainbows() {
    // Any off-screen target is left first, while the sprite slots it works on still hold their
    // pictures.
    LeaveOffscreen();
    for (int32_t n = 0; n < kSpriteSlotCount; ++n) FreeSprite(n);
    for (int32_t b = 0; b < kBackgroundSlotCount; ++b) FreeBackground(b);
    delete[] spriteInfo;
    spriteInfo = nullptr;
    // The fonts, backgrounds and sprites are destroyed after this body, in
    // the reverse order of their declaration.
}

// The two words are cleared only after OpenVideo has set ready. The frame size is never touched
// here, so it survives FreeSprite.
void OpenGLRainbows::ResetSpriteInfo(int32_t n) {
    SpriteInfo& info = spriteInfo[n];
    if (ready) {
        info.word0 = 0;
        info.word1 = 0;
    }
    info.storedWidth = -1;
    info.storedHeight = -1;
    info.visibleWidth = 0;
    info.visibleHeight = 0;
}

// The display opens before SetViewport, because a size of 0 there takes the display's width and
// height. Ready is set last, so ResetSpriteInfo clears the words only from then on.
int OpenGLRainbows::OpenVideo(void*, int32_t w, int32_t h, int32_t, int32_t framesPerSecond, int32_t, int32_t) {
    SetFrameRate(framesPerSecond);
    width = w;
    height = h;
    fullScreen = 0;
    g_gp2xScreen.Open(w, h, 0);
    nextFrameTime = Now();
    AfterOpenVideoHook();
    SetViewport(0, 0, 0, 0);
    ready = 1;
    return 1;
}

void OpenGLRainbows::SetFrameRate(int32_t framesPerSecond) {
    // At 60 fps the interval is 1000 / 60 = 16.67 ms; a rate of 0 or less gives 2 ms.
    frameInterval = framesPerSecond > 0 ? 1000.0 / framesPerSecond : 2.0;
}

double OpenGLRainbows::Now() const { return ClockMilliseconds(clockOrigin); }

void OpenGLRainbows::ResetClock() { platform::GetTimeOfDay(&clockOrigin); }

double OpenGLRainbows::PresentFrame() {
    // Any off-screen target is left before the flip, which also puts the viewport back to the
    // whole screen.
    LeaveOffscreen();
    g_gp2xScreen.Flip();

    // Background 0, when loaded (height not 0), becomes the start of the next frame's picture;
    // otherwise the screen is cleared.
    if (backgrounds[0].height != 0) backgrounds[0].BlitToScreen();
    else g_gp2xScreen.Clear();

    if (g_gp2xScreen.depthBuffer) {
        // At two bytes a pixel, every depth entry becomes 0xFFFF.
        std::memset(g_gp2xScreen.depthBuffer, 0xFF,
                    static_cast<size_t>(g_gp2xScreen.width) * static_cast<size_t>(g_gp2xScreen.height) * 2);
    }

    const double interval = frameInterval;
    // The grid is trusted only while the next frame time lies within two
    // intervals of the clock: a clock stepped backwards (or forwards by
    // far) restarts the grid from now, so that neither the wait nor the
    // skipping of missed frames can run on without end.
    const double reach = 2.0 * interval;
    const double start = Now();
    double now = start;
    if (nextFrameTime - now > reach) nextFrameTime = now + interval;
    // This busy-waits until the clock passes the frame time. With interval 20, next 100 and now
    // 90, it spins until now exceeds 100.
    while (!(now > nextFrameTime)) {
        now = Now();
        if (nextFrameTime - now > reach) nextFrameTime = now + interval;
    }

    // Advance one interval and skip missed slots. With interval 20, next 100 and now 135, next
    // becomes 120 and then 140. With now 165, which is 45 past 120, the grid restarts at 185. The
    // interval > 0 test stops the 0 left by the constructor from looping forever.
    nextFrameTime += interval;
    if (now - nextFrameTime > reach) {
        nextFrameTime = now + interval;
    } else if (interval > 0) {
        while (now > nextFrameTime) nextFrameTime += interval;
    }
    // A clock that stepped backwards must not give a wait below 0 (a result
    // of 0 would end the program).
    return std::max(now - start, 0.0) + 1.0;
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

// The viewport goes back to the display's full size, not to w x h.
void OpenGLRainbows::SetVirtualScreenSize(int32_t w, int32_t h) {
    width = w;
    height = h;
    SetViewport(0, 0, 0, 0);
}

// The members keep the request as given. The display gets a copy with the corner raised to 0 and
// the size cut to the display, worked in 64 bits. On a 320 x 240 display, x 300 with w 100 gives
// width 20, and x 400 gives 0.
void OpenGLRainbows::SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    Gp2xScreen& display = g_gp2xScreen;
    if (w <= 0 || h <= 0) {
        w = display.width;
        h = display.height;
    }
    viewportX = x;
    viewportY = y;
    viewportWidth = w;
    viewportHeight = h;

    const int64_t cornerX = std::max<int64_t>(x, 0);
    const int64_t cornerY = std::max<int64_t>(y, 0);
    int64_t clipWidth = w;
    int64_t clipHeight = h;
    if (cornerX + clipWidth > display.width) clipWidth = display.width - cornerX;
    if (cornerY + clipHeight > display.height) clipHeight = display.height - cornerY;
    display.viewportX = static_cast<int32_t>(cornerX);
    display.viewportY = static_cast<int32_t>(cornerY);
    display.viewportWidth = static_cast<int32_t>(std::max<int64_t>(clipWidth, 0));
    display.viewportHeight = static_cast<int32_t>(std::max<int64_t>(clipHeight, 0));

    // The render state gets the unclipped request, with a projection spanning w by h units.
    RenderContext::SetCullFace(0x404);
    RenderContext::LoadIdentity();
    RenderContext::SetDepthTest(0);
    RenderContext::SetViewport(x, y, w, h);
    RenderContext::SetOrthographic(0, w, h, 0, -1.0f, 1.0f);
}

void OpenGLRainbows::SetTransparentColour(int32_t colour) {
    spriteKey = colour;
    fontKey = colour;
}

void OpenGLRainbows::FreeSprite(int32_t n) {
    if (!IsSpriteSlot(n)) return;
    // The record is reset before the picture is freed, and its frame size stays.
    ResetSpriteInfo(n);
    sprites[n].Free();
}

void OpenGLRainbows::FreeBackground(int32_t b) {
    if (!IsBackgroundSlot(b)) return;
    backgrounds[b].Free();
}

void OpenGLRainbows::GetSpriteSize(int32_t n, int32_t* w, int32_t* h) const {
    // A slot out of range reports 0 x 0, and either out pointer may be null.
    int32_t sw = 0, sh = 0;
    if (IsSpriteSlot(n)) {
        sw = sprites[n].width;
        sh = sprites[n].height;
    }
    if (w) *w = sw;
    if (h) *h = sh;
}

void OpenGLRainbows::GetFontSize(int32_t f, int32_t* w, int32_t* h) const {
    int32_t fw = 0, fh = 0;
    if (IsFontSlot(f)) {
        fw = fonts[f].charWidth;
        fh = fonts[f].charHeight;
    }
    if (w) *w = fw;
    if (h) *h = fh;
}

void OpenGLRainbows::DrawBackground(int32_t b) {
    if (!IsBackgroundSlot(b)) return;
    const Surface16& background = backgrounds[b];
    background.Draw(0, 0, 0, 0, background.width, background.height);
}

void OpenGLRainbows::SetDrawSwitch(int32_t) {}
void OpenGLRainbows::PrintText3D(int32_t, const char*, float, float, float, float) {}
void OpenGLRainbows::DrawSprite3D(int16_t, float, float, float, float) {}
void OpenGLRainbows::AfterOpenVideoHook() {}
