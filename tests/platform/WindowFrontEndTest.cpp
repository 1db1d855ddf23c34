// The window front end for real: the built program in its window on a
// private X server, on the real clock, driven by real key presses and mouse
// clicks (xdotool). Its captured frames are compared with what a headless
// run shows at the same point of the game.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "XvfbServer.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::RunBounded;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kProgram = GP2X_PROGRAM_PATH;
const std::string kDataDir = GP2X_DATA_DIR;
// The longest any one step of the running program may take.
constexpr auto kWaitLimit = 20s;

struct Point {
    int x = -1;
    int y = -1;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }

std::string FramePath(const std::string& folder, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
    return folder + name;
}

RgbaImage LoadFrame(const std::string& path) {
    RgbaImage image;
    image.LoadPng(path.c_str(), kNoKeyColour);
    return image;
}

// The share of pixels two frames have in common.
double SameShare(const RgbaImage& a, const RgbaImage& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.width() == 0) return 0;
    long same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += std::equal(a.Pixel(x, y), a.Pixel(x, y) + 3, b.Pixel(x, y)) ? 1 : 0;
    return static_cast<double>(same) / (static_cast<double>(a.width()) * a.height());
}

// Where the game's pointer (a heart on black, which is transparent) lies:
// the top-left corner of the first place where all its opaque pixels show
// at the screen's colour depth; (-1, -1) when it is nowhere.
Point FindPointer(const RgbaImage& frame) {
    static const RgbaImage heart = [] {
        RgbaImage image;
        image.LoadBmp((kDataDir + "/cartes/coeur.bmp").c_str(), 0);
        return image;
    }();
    const uint8_t mask[3] = {0xF8, 0xFC, 0xF8};
    for (int top = 0; top + heart.height() <= frame.height(); ++top) {
        for (int left = 0; left + heart.width() <= frame.width(); ++left) {
            bool all = heart.width() > 0;
            for (int y = 0; all && y < heart.height(); ++y) {
                for (int x = 0; all && x < heart.width(); ++x) {
                    const uint8_t* h = heart.Pixel(x, y);
                    const uint8_t* f = frame.Pixel(left + x, top + y);
                    if (h[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) all = all && (h[c] & mask[c]) == (f[c] & mask[c]);
                }
            }
            if (all) return {left, top};
        }
    }
    return {};
}

// A headless run on the virtual clock with the input script; the listed
// frames, by number.
std::map<long, RgbaImage> HeadlessFrames(const std::string& script, const std::vector<long>& frames,
                                         long exitAfterFrames) {
    TempDir dir;
    WriteFile(dir.File("script.txt"), script);
    std::string list;
    for (long f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
    const auto result = RunBounded(kProgram, {},
                                   {{"GP2X_SIM_VIDEO", "headless"},
                                    {"GP2X_SIM_CLOCK", "virtual"},
                                    {"SDL_AUDIODRIVER", "dummy"},
                                    {"GP2X_SIM_INPUT", dir.File("script.txt")},
                                    {"GP2X_SIM_FRAMES", std::to_string(exitAfterFrames)},
                                    {"GP2X_SIM_CAPTURE", dir.File("frames")},
                                    {"GP2X_SIM_CAPTURE_FRAMES", list}},
                                   kDataDir, 60s);
    EXPECT_EQ(result.status, 0) << result.output;
    std::map<long, RgbaImage> images;
    for (long f : frames) {
        images[f] = LoadFrame(FramePath(dir.File("frames"), f));
        EXPECT_GT(images[f].width(), 0) << "headless run: frame " << f << " not captured";
    }
    return images;
}

// The program in its window on a private X server.
class WindowFrontEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x_.Ready()) << x_.Error(); }

    // Starts the program at the default scale, every 5th frame captured, and
    // finds its window.
    void StartGame() {
        game_ = std::make_unique<ChildProcess>(kProgram, std::vector<std::string>{},
                                               std::map<std::string, std::string>{
                                                   {"DISPLAY", x_.Display()},
                                                   {"GP2X_SIM_VIDEO", "window"},
                                                   {"GP2X_SIM_CLOCK", "real"},
                                                   {"SDL_AUDIODRIVER", "dummy"},
                                                   {"GP2X_SIM_CAPTURE", Frames()},
                                                   {"GP2X_SIM_CAPTURE_FRAMES", "every:5"},
                                               },
                                               kDataDir, dir_.File("game.log"));
        const std::string found =
            XDoTool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(game_->Pid())});
        window_ = found.substr(0, found.find('\n'));
        ASSERT_FALSE(window_.empty()) << "no window of the program";
    }

    std::string Frames() const { return dir_.File("frames"); }
    std::string Log() const { return testsupport::ReadFile(dir_.File("game.log")); }

    // Runs xdotool on the server; its output.
    std::string XDoTool(const std::vector<std::string>& args) {
        const auto result = RunBounded("xdotool", args, {{"DISPLAY", x_.Display()}}, "", kWaitLimit);
        EXPECT_EQ(result.status, 0) << "xdotool " << args.front() << ": " << result.output;
        return result.output;
    }

    // Types keys into the window (it gets the keyboard focus first).
    void Keys(const std::vector<std::string>& args) {
        XDoTool({"windowfocus", "--sync", window_});
        XDoTool(args);
    }

    // Taps a key: pressed and let go at once, mostly between two frames of
    // the game, which must still see it (the title screen asks for A, then
    // for B, each a read of the button device).
    void Tap(const std::string& key) { Keys({"key", key}); }

    // The newest frame number captured so far (0 when none).
    long NewestFrame() const {
        long newest = 0;
        if (DIR* dir = opendir(Frames().c_str())) {
            while (dirent* entry = readdir(dir)) {
                long n = 0;
                if (std::sscanf(entry->d_name, "frame-%ld.png", &n) == 1 && n > newest) newest = n;
            }
            closedir(dir);
        }
        return newest;
    }

    // The first completely written frame after frame `after` that `accept`
    // takes; number -1 when none came in time.
    std::pair<long, RgbaImage> WaitForFrame(long after, const std::function<bool(const RgbaImage&)>& accept) {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            const bool running = game_->Running();
            // While the program runs, its newest file may be half written.
            const long complete = running ? NewestFrame() - 1 : NewestFrame();
            for (long n = after + 1; n <= complete; ++n) {
                if (!testsupport::FileExists(FramePath(Frames(), n))) continue;
                RgbaImage image = LoadFrame(FramePath(Frames(), n));
                after = n;
                if (accept(image)) return {n, std::move(image)};
            }
            if (!running) break;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "no such frame after frame " << after << "; the log:\n" << Log();
        return {-1, RgbaImage()};
    }

    // Escape holds the exit combination: the program ends through END.
    void ExpectExitThroughEnd() {
        Tap("Escape");
        EXPECT_EQ(game_->Wait(kWaitLimit), 0) << Log();
        const std::string log = Log();
        const size_t shutdown = log.find("shutdown\n");
        EXPECT_NE(shutdown, std::string::npos) << log;
        EXPECT_NE(log.find("exit\n", shutdown == std::string::npos ? 0 : shutdown), std::string::npos) << log;
    }

    testsupport::XvfbServer x_;
    TempDir dir_;
    std::unique_ptr<ChildProcess> game_;
    std::string window_;
};

// B (the X key) chooses button control on the title; held arrows move the
// pointer; Escape ends the program. The window is 640 x 480 and shows the
// title at twice its size.
TEST_F(WindowFrontEnd, KeyboardChoosesButtonsMovesThePointerAndQuits) {
    auto reference = HeadlessFrames("frame 5: buttons B\nframe 6: buttons\n", {4, 40}, 45);
    const RgbaImage& title = reference[4];
    const RgbaImage& table = reference[40];
    StartGame();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_NE(XDoTool({"getwindowgeometry", "--shell", window_}).find("WIDTH=640\nHEIGHT=480\n"), std::string::npos);

    const auto shownTitle = WaitForFrame(0, [&](const RgbaImage& f) { return SameShare(f, title) == 1.0; });
    ASSERT_GT(shownTitle.first, 0);
    // The window's own pixels: every screen pixel as a 2 x 2 block.
    const auto shot = RunBounded("import", {"-silent", "-window", window_, "png:" + dir_.File("window.png")},
                                 {{"DISPLAY", x_.Display()}}, "", kWaitLimit);
    ASSERT_EQ(shot.status, 0) << shot.output;
    const RgbaImage window = LoadFrame(dir_.File("window.png"));
    ASSERT_EQ(window.width(), 640);
    ASSERT_EQ(window.height(), 480);
    long differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            differing += std::equal(window.Pixel(x, y), window.Pixel(x, y) + 3, title.Pixel(x / 2, y / 2)) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "window pixels unlike the title";

    Tap("x");
    const auto shownTable =
        WaitForFrame(shownTitle.first, [&](const RgbaImage& f) { return SameShare(f, table) >= 0.9; });
    ASSERT_GT(shownTable.first, 0);
    const Point start = FindPointer(shownTable.second);
    ASSERT_EQ(start, FindPointer(table));

    // The stick held until the pointer is seen to move, down and then right.
    Keys({"keydown", "Down"});
    const auto down = WaitForFrame(shownTable.first, [&](const RgbaImage& f) {
        const Point p = FindPointer(f);
        return p.x == start.x && p.y > start.y;
    });
    XDoTool({"keyup", "Down"});
    ASSERT_GT(down.first, 0);
    const Point below = FindPointer(down.second);
    Keys({"keydown", "Right"});
    const auto right = WaitForFrame(down.first, [&](const RgbaImage& f) {
        const Point p = FindPointer(f);
        return p.x > start.x && p.y >= below.y;
    });
    XDoTool({"keyup", "Right"});
    ASSERT_GT(right.first, 0);

    ExpectExitThroughEnd();
}

// A (the Z key) chooses touch control; the left mouse button is the
// stylus: pressed, dragged and let go, the pointer follows it to where the
// same touch puts it in a headless run.
TEST_F(WindowFrontEnd, MouseDragsThePointerInTouchControl) {
    auto reference = HeadlessFrames(
        "frame 5: buttons A\nframe 6: buttons\nframe 20: touch 100 180\nframe 30: touch 200 185\nframe 40: release\n",
        {4, 15, 25, 60}, 65);
    StartGame();
    ASSERT_FALSE(HasFatalFailure());

    const auto shownTitle = WaitForFrame(0, [&](const RgbaImage& f) { return SameShare(f, reference[4]) == 1.0; });
    ASSERT_GT(shownTitle.first, 0);
    Tap("z");
    const auto shownTable =
        WaitForFrame(shownTitle.first, [&](const RgbaImage& f) { return SameShare(f, reference[15]) >= 0.9; });
    ASSERT_GT(shownTable.first, 0);

    // Each step of the drag waits until the game shows the pointer where the
    // same touch put it in the headless run.
    const Point first = FindPointer(reference[25]);
    const Point expected = FindPointer(reference[60]);
    ASSERT_NE(first, Point());
    ASSERT_NE(expected, Point());
    ASSERT_NE(first, expected);
    XDoTool({"mousemove", "--window", window_, "200", "360", "mousedown", "1"});
    const auto pressed =
        WaitForFrame(shownTable.first, [&](const RgbaImage& f) { return FindPointer(f) == first; });
    ASSERT_GT(pressed.first, 0);
    XDoTool({"mousemove", "--window", window_, "400", "370"});
    const auto dragged =
        WaitForFrame(pressed.first, [&](const RgbaImage& f) { return FindPointer(f) == expected; });
    XDoTool({"mouseup", "1"});
    ASSERT_GT(dragged.first, 0);
    const auto released = WaitForFrame(NewestFrame(), [](const RgbaImage&) { return true; });
    EXPECT_EQ(FindPointer(released.second), expected);
    EXPECT_GE(SameShare(released.second, reference[60]), 0.9);

    ExpectExitThroughEnd();
}

}  // namespace
