#include "platform/pc/Window.h"

#include <SDL/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/pc/EnvText.h"
#include "platform/pc/ShownFrame.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/WindowEvents.h"

namespace platform {
namespace {

SDL_Surface* g_surface = nullptr;
bool g_windowFailed = false;
int g_scale = 1;
// The frame last shown (a buffer of the board's memory bank, which stays).
const uint16_t* g_lastFrame = nullptr;
WindowEventHandler g_handler = nullptr;
// The window's pixel value for every RGB565 value.
uint32_t g_colourTable[65536];

// The window is first tried when the display opens, before the program has
// started anything an exit would have to end: a window asked for that cannot
// be had ends the process at once.
[[noreturn]] void GiveUp(const std::string& why) {
    std::fflush(stdout);  // the program's lines so far come first
    std::fprintf(stderr, "display: cannot open the window: %s (GP2X_SIM_VIDEO=headless runs without one)\n",
                 why.c_str());
    std::_Exit(1);
}

// A busy X server now and then refuses a connection it would take a moment
// later: with the X11 driver the video library is tried a few times over
// about a second. Another driver is tried once: what it lacks (a driver SDL
// does not have, a device it cannot open) waiting does not bring.
constexpr int kVideoTries = 5;
constexpr auto kVideoPause = std::chrono::milliseconds(250);
// A server that hangs up while the video library writes to it would end the
// process with SIGPIPE: the signal is held back on this thread during the
// attempt, and one it raised is taken before it is let through again.
bool TryVideo() {
    sigset_t pipe, before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!sigismember(&before, SIGPIPE)) {
        const timespec now = {};
        while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

bool StartVideo() {
    for (int attempt = 1;; ++attempt) {
        if (TryVideo()) return true;
        if (attempt == kVideoTries) return false;
        std::this_thread::sleep_for(kVideoPause);
    }
}

bool OpenWindow() {
    if (g_surface) return true;
    if (g_windowFailed) return false;
    const std::string display = EnvText("DISPLAY");
    std::string driver = EnvText("SDL_VIDEODRIVER");
    if (driver.empty()) {
        // Without an X server behind DISPLAY, SDL would fall back to drawing
        // in the terminal.
        driver = "x11";
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    if (strcasecmp(driver.c_str(), "x11") == 0) {  // SDL's own comparison of driver names
        if (display.empty()) GiveUp("DISPLAY is not set");
        if (!StartVideo())
            GiveUp("DISPLAY=" + display + ": " + SDL_GetError() + " (tried " + std::to_string(kVideoTries) +
                   " times over a second)");
    } else if (!TryVideo()) {
        GiveUp("SDL_VIDEODRIVER=\"" + driver + "\": " + SDL_GetError());
    }
    g_scale = GetSimSettings().scale;
    SDL_WM_SetCaption("GP2X", "GP2X");
    g_surface = SDL_SetVideoMode(kShownWidth * g_scale, kShownHeight * g_scale, 32, SDL_SWSURFACE);
    if (!g_surface) GiveUp(SDL_GetError());
    if (g_surface->format->BytesPerPixel != 4 && g_surface->format->BytesPerPixel != 2)
        GiveUp("the display's pixels are neither 16 nor 32 bits");
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint16_t c = static_cast<uint16_t>(p);
        g_colourTable[p] = SDL_MapRGB(g_surface->format, Red565(c), Green565(c), Blue565(c));
    }
    return true;
}

// The window is gone when someone shut the video library down.
bool WindowAlive() {
    if (!g_surface) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        g_surface = nullptr;
        g_windowFailed = true;
        return false;
    }
    return true;
}

template <typename Pixel>
void ScaleRow(const uint16_t* source, uint8_t* destination) {
    Pixel* d = reinterpret_cast<Pixel*>(destination);
    for (int x = 0; x < kShownWidth; ++x) {
        const Pixel v = static_cast<Pixel>(g_colourTable[source[x]]);
        for (int s = 0; s < g_scale; ++s) *d++ = v;
    }
}

void Draw(const uint16_t* pixels) {
    if (SDL_MUSTLOCK(g_surface) && SDL_LockSurface(g_surface) != 0) return;
    const int pitch = g_surface->pitch;
    const int bytesPerPixel = g_surface->format->BytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(kShownWidth) * g_scale * bytesPerPixel;
    uint8_t* base = static_cast<uint8_t*>(g_surface->pixels);
    for (int y = 0; y < kShownHeight; ++y) {
        uint8_t* row = base + static_cast<ptrdiff_t>(y) * g_scale * pitch;
        const uint16_t* source = pixels + y * kShownWidth;
        if (bytesPerPixel == 4) ScaleRow<uint32_t>(source, row);
        else ScaleRow<uint16_t>(source, row);
        for (int s = 1; s < g_scale; ++s) std::memcpy(row + static_cast<ptrdiff_t>(s) * pitch, row, rowBytes);
    }
    if (SDL_MUSTLOCK(g_surface)) SDL_UnlockSurface(g_surface);
    SDL_UpdateRect(g_surface, 0, 0, 0, 0);
}

}  // namespace

void ShowInWindow(const uint16_t* pixels) {
    if (!OpenWindow() || !WindowAlive()) return;
    g_lastFrame = pixels;
    Draw(pixels);
    PumpWindowEvents();
}

void SetWindowEventHandler(WindowEventHandler handler) { g_handler = handler; }

void PumpWindowEvents() {
    if (!WindowAlive()) return;
    SDL_PumpEvents();
    // Without a handler a close request stays queued for whoever reads the
    // window's state.
    const Uint32 mask = g_handler ? SDL_ALLEVENTS : (SDL_ALLEVENTS & ~SDL_QUITMASK);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, mask) > 0) {
        if (event.type == SDL_VIDEOEXPOSE && g_lastFrame) Draw(g_lastFrame);
        if (g_handler) g_handler(event);
    }
}

bool WindowIsOpen() { return WindowAlive(); }

}  // namespace platform
