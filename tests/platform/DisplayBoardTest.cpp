// The board's display registers: vertical sync, display start, presenting.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/PhysicalMemory.h"
#include "platform/Registers.h"
#include "platform/pc/Board.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/WindowEvents.h"

namespace {

using platform::SocRead16;
using platform::SocWrite16;

void UseSettings(const char* clock, const char* video) {
    setenv("GP2X_SIM_CLOCK", clock, 1);
    setenv("GP2X_SIM_VIDEO", video, 1);
    unsetenv("GP2X_SIM_CAPTURE");
    platform::ReloadSimSettings();
}

TEST(DisplayBoardTest, VirtualVerticalSyncToggles) {
    UseSettings("virtual", "headless");
    SocWrite16(0x1182, 0x0003);
    const uint16_t first = SocRead16(0x1182);
    for (int i = 1; i < 8; ++i) {
        const uint16_t v = SocRead16(0x1182);
        EXPECT_EQ(v & 0x10, (i % 2 == 0 ? first : ~first) & 0x10) << i;
        EXPECT_EQ(v & ~0x10, 0x0003) << i;
    }
}

TEST(DisplayBoardTest, RealVerticalSyncPacesAt60Hz) {
    UseSettings("real", "headless");
    auto risingEdge = [] {
        while (SocRead16(0x1182) & 0x10) {
        }
        while (!(SocRead16(0x1182) & 0x10)) {
        }
    };
    risingEdge();
    const auto start = std::chrono::steady_clock::now();
    int highReads = 0, lowReads = 0;
    for (int frame = 0; frame < 3; ++frame) {
        while (SocRead16(0x1182) & 0x10) ++highReads;
        while (!(SocRead16(0x1182) & 0x10)) ++lowReads;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Three frames of 16.7 ms; generous bounds for a loaded machine.
    EXPECT_GT(ms, 45.0);
    EXPECT_LT(ms, 1000.0);
    EXPECT_GT(highReads, 0);
    EXPECT_GT(lowReads, 0);
    UseSettings("virtual", "headless");
}

TEST(DisplayBoardTest, WritingTheHighHalfWordPresents) {
    UseSettings("virtual", "headless");
    const long before = platform::PresentedFrameCount();
    SocWrite16(0x2912, 0x1000);
    EXPECT_EQ(platform::PresentedFrameCount(), before);
    SocWrite16(0x2914, 0x0338);
    EXPECT_EQ(platform::PresentedFrameCount(), before + 1);
    EXPECT_EQ(SocRead16(0x2912), 0x1000);
    EXPECT_EQ(SocRead16(0x2914), 0x0338);
    // An address outside the memory bank shows nothing, but counts.
    SocWrite16(0x2912, 0x0000);
    SocWrite16(0x2914, 0x0000);
    EXPECT_EQ(platform::PresentedFrameCount(), before + 2);
    SocWrite16(0x290E, 0x1234);
    SocWrite16(0x2910, 0x0310);
    EXPECT_EQ(SocRead16(0x290E), 0x1234);
    EXPECT_EQ(platform::PresentedFrameCount(), before + 2);
    EXPECT_FALSE(platform::WindowIsOpen());
}

// Each window case runs in a child process: the window's state is for the
// process's whole life.
// A window asked for that cannot open is an error, never a silent headless
// run: without a display, and with a display that no X server answers (SDL
// must not fall back to another driver).
TEST(DisplayBoardTest, AWindowThatCannotOpenEndsTheProgramWithTheReason) {
    const struct {
        const char* display;
        const char* reason;
    } cases[] = {
        {nullptr, "display: cannot open the window: DISPLAY is not set"},
        {":7359", "display: cannot open the window: DISPLAY=:7359: "},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                if (c.display) setenv("DISPLAY", c.display, 1);
                else unsetenv("DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
                UseSettings("virtual", "window");
                SocWrite16(0x2912, 0x1000);
                SocWrite16(0x2914, 0x0310);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), c.reason);
    }
}

int g_userEvents = 0;
void CountUserEvents(const SDL_Event& event) {
    if (event.type == SDL_USEREVENT) ++g_userEvents;
}

// The window shows the buffer scaled by the setting.
bool WindowShows(const uint16_t* frame, int scale) {
    SDL_Surface* surface = SDL_GetVideoSurface();
    if (!surface || surface->w != 320 * scale || surface->h != 240 * scale) return false;
    if (surface->format->BytesPerPixel != 4) return false;
    for (int y = 0; y < 240 * scale; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                 y * surface->pitch);
        for (int x = 0; x < 320 * scale; ++x) {
            const uint16_t p = frame[(y / scale) * 320 + x / scale];
            if (row[x] != SDL_MapRGB(surface->format, (p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3)) {
                return false;
            }
        }
    }
    return true;
}

TEST(DisplayBoardTest, WindowShowsTheFrameAndPassesEventsOn) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("GP2X_SIM_SCALE", "3", 1);
            UseSettings("virtual", "window");
            uint16_t* frame = reinterpret_cast<uint16_t*>(platform::PhysMap(0x3381000, 320 * 240 * 2));
            for (int i = 0; i < 320 * 240; ++i) frame[i] = static_cast<uint16_t>(i * 97);
            SocWrite16(0x2912, 0x1000);
            SocWrite16(0x2914, 0x0338);
            if (!platform::WindowIsOpen()) std::exit(1);
            if (!WindowShows(frame, 3)) std::exit(4);
            platform::SetWindowEventHandler(CountUserEvents);
            SDL_Event event = {};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
            SDL_PushEvent(&event);
            platform::PumpWindowEvents();
            std::exit(g_userEvents == 2 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DisplayBoardTest, CloseRequestWithoutAHandlerStaysQueued) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            UseSettings("virtual", "window");
            SocWrite16(0x2914, 0x0310);
            SDL_Event event = {};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
            platform::PumpWindowEvents();
            SDL_Event left;
            if (SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_QUITMASK) != 1) std::exit(1);
            if (SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_USEREVENT)) != 0) std::exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
