// OpenGLRainbows: the runtime's one screen object.
//
// It owns every image the program addresses by number (65536 sprites, 8
// backgrounds, 32 fonts, 32 off-screen targets), the two key colours, the
// viewport request, the frame interval and the time of the next frame, and
// it presents each frame: flip, start the next frame's picture, reset the
// depth buffer, wait for the frame time.
//
// Slot numbers: sprites 0 ... 65535, backgrounds 0 ... 7, fonts 0 ... 31,
// off-screen targets 0 ... 31. Every method ignores a number outside its
// range (no effect; results 0, sizes 0 x 0), so such numbers never reach
// the arrays. Sprite slot 65503 holds the screen area saved while an
// off-screen target is in use.
//
// Where the methods are defined:
//   gfx2d/OpenGLRainbows.cpp   construction and destruction, video mode,
//                              frame presentation and pacing, viewport,
//                              keys, FreeSprite, FreeBackground,
//                              GetSpriteSize, GetFontSize, DrawBackground,
//                              the methods that do nothing on this platform.
//   gfx2d/ScreenOffscreen.cpp  CreateOffscreen, UseOffscreen, LeaveOffscreen
//                              (frame presentation and destruction leave the
//                              target; these work on the images directly and
//                              fill at alpha mode 0 whatever the program's
//                              alpha mode).
//   gfx2d/ScreenFontSlots.cpp  LoadFont, PrintText (they need BitmapFont).
//   drawing code               DrawSprite, DrawSpriteStretched,
//                              DrawSpriteRotoZoom, SetAnimFrameSize,
//                              DrawAnimFrame, SpritesCollide,
//                              AnimFramesCollide, GrabSprite, GrabBackground,
//                              DrawRect, SetPixel, DrawLine, GetPixel; the
//                              2D polygons BindSpriteTexture, StartPolygon,
//                              AddPolygonVertex, EndPolygon; the frame
//                              quads DrawAnimFrameRotoZoom,
//                              DrawAnimFrameStretched.
//   image-file and font code   LoadSprite, LoadBackground, SaveSprite,
//                              SaveScreen, WriteImageFile, ProbeKeyColour,
//                              FreeAllSprites, LoadBuiltinFont.
#pragma once

#include <sys/time.h>

#include <cstdint>

#include "gfx2d/BitmapFont.h"
#include "gfx2d/Surface16.h"

inline constexpr int32_t kSpriteSlotCount = 65536;
inline constexpr int32_t kBackgroundSlotCount = 8;
inline constexpr int32_t kFontSlotCount = 32;
inline constexpr int32_t kOffscreenTargetCount = 32;
// The sprite slot that holds the screen area under an off-screen target.
inline constexpr int32_t kOffscreenSaveSprite = 65503;
// Key colours after construction (0xBBGGRR).
inline constexpr int32_t kDefaultSpriteKey = 0x8000FF;
inline constexpr int32_t kDefaultFontKey = 0;

// Per sprite slot.
struct SpriteInfo {
    int32_t word0;          // zeroed on reset once the screen is ready
    int32_t word1;          // likewise; nothing else uses them
    int16_t storedWidth;    // size of the picture the slot was built from,
    int16_t storedHeight;   //   -1, -1 when empty
    int16_t visibleWidth;   // the part that counts as the sprite,
    int16_t visibleHeight;  //   0, 0 when empty
    int16_t frameWidth;     // animation frame size, 0, 0 when none;
    int16_t frameHeight;    //   kept when the slot is emptied
};

struct OffscreenTarget {
    int32_t sprite = 0;  // the sprite the target draws into
};

class OpenGLRainbows {
public:
    OpenGLRainbows();
    virtual ~OpenGLRainbows();
    OpenGLRainbows(const OpenGLRainbows&) = delete;
    OpenGLRainbows& operator=(const OpenGLRainbows&) = delete;

    static bool IsSpriteSlot(int32_t n) { return n >= 0 && n < kSpriteSlotCount; }
    static bool IsBackgroundSlot(int32_t b) { return b >= 0 && b < kBackgroundSlotCount; }
    static bool IsFontSlot(int32_t f) { return f >= 0 && f < kFontSlotCount; }
    static bool IsOffscreenTarget(int32_t t) { return t >= 0 && t < kOffscreenTargetCount; }

    // Life cycle and frame.
    // Opens the display at width x height; the platform argument, the mode
    // word, the screen option and the full-screen flag have no effect here.
    // Returns 1.
    int OpenVideo(void* platform, int32_t width, int32_t height, int32_t mode, int32_t framesPerSecond,
                  int32_t screenOption, int32_t fullScreen);
    // Frame interval := 1000 / fps, or 2 ms when fps <= 0.
    void SetFrameRate(int32_t framesPerSecond);
    // Ends the frame: leaves any off-screen target, flips, starts the next
    // frame (background 0 or black), resets the depth buffer, waits for the
    // frame time. Returns the milliseconds waited plus 1.
    double PresentFrame();
    // Clock origin := now.
    void ResetClock();
    // The screen clock: milliseconds since the clock origin.
    double Now() const;
    // The event pump of wait loops; returns 1 (go on).
    int PumpEvents();
    int EnterFullScreen();
    int LeaveFullScreen();
    // No effect on this platform.
    void ChangeScreenMode(int32_t width, int32_t height, int32_t mode, int32_t fullScreen);
    void SetVirtualScreenSize(int32_t width, int32_t height);
    // A size of 0 or less means the whole screen (x, y kept).
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);

    // Keys, slots and fonts.
    // Sprite key := font key := colour (0xBBGGRR).
    void SetTransparentColour(int32_t colour);
    // Resets the slot's SpriteInfo (frame size kept) and empties the sprite.
    void FreeSprite(int32_t n);
    void FreeBackground(int32_t b);
    // The sprite's actual picture size (0, 0 when empty).
    void GetSpriteSize(int32_t n, int32_t* width, int32_t* height) const;
    // BitmapFont::LoadFile of font slot f with the font key.
    int LoadFont(int32_t f, const char* path);
    // BitmapFont::Print of font slot f at (trunc x, trunc y).
    void PrintText(int32_t f, const char* text, float x, float y);
    // Character width and height of font slot f.
    void GetFontSize(int32_t f, int32_t* width, int32_t* height) const;

    // Nothing on this platform.
    void SetDrawSwitch(int32_t on);
    void PrintText3D(int32_t font, const char* text, float x, float y, float z, float w);
    void DrawSprite3D(int16_t n, float x, float y, float z, float size);
    void AfterOpenVideoHook();

    // Drawing (positions viewport-relative, colours 0xBBGGRR).
    void DrawSprite(int32_t n, float x, float y);
    void DrawSpriteStretched(int32_t n, float x, float y, float width, float height);
    void DrawSpriteRotoZoom(int32_t n, float x, float y, float angle, float zoom);
    void SetAnimFrameSize(int32_t n, int32_t frameWidth, int32_t frameHeight);
    void DrawAnimFrame(int32_t n, int32_t frame, float x, float y);
    int SpritesCollide(int32_t a, int32_t b, int32_t xa, int32_t ya, int32_t xb, int32_t yb);
    int AnimFramesCollide(int32_t a, int32_t frameA, int32_t xa, int32_t ya, int32_t b, int32_t frameB, int32_t xb,
                          int32_t yb);
    // Background b at (0, 0), whole.
    void DrawBackground(int32_t b);
    // Returns 1.
    int GrabSprite(int32_t n, int32_t x, int32_t y, int32_t width, int32_t height);
    void GrabBackground(int32_t b);
    void DrawRect(float x, float y, float width, float height, int32_t colour);
    void SetPixel(float x, float y, int32_t colour);
    void DrawLine(float x1, float y1, float x2, float y2, int32_t colour);
    int32_t GetPixel(int32_t x, int32_t y);

    // Off-screen targets.
    void CreateOffscreen(int32_t target, int32_t sprite, int32_t width, int32_t height);
    void UseOffscreen(int32_t target);
    // Leaves any target; in every case the viewport back to the whole screen.
    void LeaveOffscreen();

    // Image files.
    int LoadSprite(int32_t n, const char* path, int32_t key);
    int LoadBackground(int32_t b, const char* path);
    int SaveSprite(int32_t n, const char* path);
    int SaveScreen(const char* path);
    // width x height pixels of 3 bytes (B, G, R) from rows of stride pixels;
    // rows: rows in the buffer; topDown: 1 when the first row is the top.
    int WriteImageFile(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
                       int32_t rows, int32_t topDown);
    // The sprite key as stored on screen: red << 24 | green << 16 | blue << 8.
    uint32_t ProbeKeyColour();
    void FreeAllSprites();
    // The built-in font into font slot f.
    void LoadBuiltinFont(int32_t f);

    // 2D textured polygons.
    void BindSpriteTexture(int32_t n);
    void StartPolygon(int32_t n);
    void AddPolygonVertex(int32_t x, int32_t y, float tx, float ty, int32_t colour);
    void EndPolygon();
    // Animation frame k of sprite n as one textured quad through the GL
    // front end: rotated and zoomed about the frame's centre, or stretched.
    void DrawAnimFrameRotoZoom(int32_t n, int32_t frame, float x, float y, float angle, float zoom);
    void DrawAnimFrameStretched(int32_t n, int32_t frame, float x, float y, float width, float height);

    SpriteInfo* spriteInfo;  // kSpriteSlotCount records
    float alphaFactor;
    OffscreenTarget offscreenTargets[kOffscreenTargetCount];
    int32_t currentOffscreen;  // -1: none
    Surface16 sprites[kSpriteSlotCount];
    Surface16 backgrounds[kBackgroundSlotCount];
    BitmapFont fonts[kFontSlotCount];
    int32_t width;
    int32_t height;
    uint8_t fullScreen;
    int32_t viewportX;  // the last viewport request, after the substitution
    int32_t viewportY;  //   of the whole screen for a size of 0 or less
    int32_t viewportWidth;
    int32_t viewportHeight;
    int32_t spriteKey;  // 0xBBGGRR
    int32_t fontKey;
    uint8_t ready;
    double nextFrameTime;  // milliseconds on the screen clock
    double frameInterval;  // milliseconds between frames
    timeval clockOrigin;

private:
    void ResetSpriteInfo(int32_t n);
};
