// The board's display registers: vertical sync, display start, presenting.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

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
// must not fall back to another driver). A driver that opens no display is
// named, and said at once: waiting would not bring it (the line tells of no
// tries, which the X server's line does).
TEST(DisplayBoardTest, AWindowThatCannotOpenEndsTheProgramWithTheReason) {
    const struct {
        const char* display;
        const char* driver;
        const char* reason;
    } cases[] = {
        {nullptr, nullptr, "display: cannot open the window: DISPLAY is not set"},
        {":7359", nullptr, "display: cannot open the window: DISPLAY=:7359: "},
        {nullptr, "x11", "display: cannot open the window: DISPLAY is not set"},
        {":7359", "nosuch",
         "display: cannot open the window: SDL_VIDEODRIVER=\"nosuch\": No available video device "
         "\\(GP2X_SIM_VIDEO=headless runs without one\\)"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                if (c.display) setenv("DISPLAY", c.display, 1);
                else unsetenv("DISPLAY");
                if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
                else unsetenv("SDL_VIDEODRIVER");
                UseSettings("virtual", "window");
                SocWrite16(0x2912, 0x1000);
                SocWrite16(0x2914, 0x0310);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), c.reason);
    }
}

// An X server that takes every connection and hangs up at once, on the
// abstract socket a display number names, as a busy server refusing a
// client does.
class RefusingXServer {
public:
    RefusingXServer() {
        for (int number = 7300; number < 7400 && display_.empty(); ++number) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return;
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
                listener_ = fd;
                display_ = ":" + std::to_string(number);
            } else {
                close(fd);
            }
        }
    }
    ~RefusingXServer() {
        if (listener_ >= 0) close(listener_);
    }

    // Empty when no display number was free.
    const std::string& Display() const { return display_; }

    // Hangs up on every client, counting them into *count, for as long as
    // the process lives (a thread of the process that calls it).
    void RefuseInBackground(std::atomic<int>* count) const {
        std::thread([fd = listener_, count] {
            for (;;) {
                const int client = accept(fd, nullptr, nullptr);
                if (client < 0) continue;
                count->fetch_add(1);
                close(client);
            }
        }).detach();
    }

    // Takes the connections still waiting to be accepted (made by a child
    // that ended before its thread took them) and returns their number.
    int TakeWaiting() const {
        fcntl(listener_, F_SETFL, fcntl(listener_, F_GETFL) | O_NONBLOCK);
        int taken = 0;
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return taken;
            ++taken;
            close(client);
        }
    }

private:
    int listener_ = -1;
    std::string display_;
};

// A server that refuses the connection is asked again a few times before
// the program gives up; the reason says so.
TEST(DisplayBoardTest, AWindowIsTriedAgainBeforeGivingUp) {
    RefusingXServer server;
    ASSERT_FALSE(server.Display().empty()) << "no free display number from :7300 to :7399";
    // The count lives in memory the death test's child shares with this
    // process: the child hangs up on itself.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* connections = new (shared) std::atomic<int>(0);
    EXPECT_EXIT(
        {
            server.RefuseInBackground(connections);
            setenv("DISPLAY", server.Display().c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            UseSettings("virtual", "window");
            SocWrite16(0x2912, 0x1000);
            SocWrite16(0x2914, 0x0310);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "display: cannot open the window: DISPLAY=" + server.Display() + ": .*\\(tried 5 times over a second\\)");
    // The child may end before its thread took its last tries.
    EXPECT_GE(connections->load() + server.TakeWaiting(), 5);
    munmap(shared, sizeof(std::atomic<int>));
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
            platform::SetWindowEventHandler(nullptr);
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
