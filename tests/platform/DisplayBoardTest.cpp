// The board's display registers: vertical sync, display start, presenting.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/Board.h"
#include "platform/Registers.h"
#include "platform/SimSettings.h"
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
    const uint64_t before = platform::PresentedFrameCount();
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
TEST(DisplayBoardTest, NoWindowWithoutADisplay) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            UseSettings("virtual", "window");
            SocWrite16(0x2912, 0x1000);
            SocWrite16(0x2914, 0x0310);
            std::exit(platform::WindowIsOpen() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "no window");
}

int g_userEvents = 0;
void CountUserEvents(const SDL_Event& event) {
    if (event.type == SDL_USEREVENT) ++g_userEvents;
}

TEST(DisplayBoardTest, WindowEventsReachTheRegisteredHandler) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            UseSettings("virtual", "window");
            SocWrite16(0x2912, 0x1000);
            SocWrite16(0x2914, 0x0310);
            if (!platform::WindowIsOpen()) std::exit(1);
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

TEST(DisplayBoardTest, CloseRequestWithoutAHandlerEndsTheProcess) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            UseSettings("virtual", "window");
            SocWrite16(0x2914, 0x0310);
            SDL_Event event = {};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            platform::PumpWindowEvents();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
