/*
 * Gives each input command test a freshly opened input object over the board's own devices, with
 * the clock switched to virtual through the environment where it is not already. SetUp empties the
 * script and opens input over a 320 by 240 screen, and TearDown deletes both globals and restores
 * that same empty state.
 */
#include "InputCommandsFixture.h"

#include <cstdlib>
#include <vector>

#include "core/Engine.h"
#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"
#include "input_sound/Gp2xInput.h"
#include "platform/Clock.h"
#include "platform/DeviceCatalogue.h"
#include "platform/pc/Board.h"
#include "platform/pc/InputBoard.h"
#include "platform/pc/InputDevices.h"
#include "platform/pc/Presenter.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/VirtualClock.h"

namespace inputtest {

void Script(const std::string& text) {
    platform::InputBoard& board = platform::TheInputBoard();
    board.SetScript(platform::InputScript());
    // Reading the stylus once under the empty script drops the earlier script's touch before the
    // new script is installed.
    board.ReadStylus(platform::PresentedFrameCount());
    std::vector<std::string> errors;
    board.SetScript(platform::ParseInputScript(text, &errors));
    // The streamed message is only evaluated when the assertion fails, so front() is never reached
    // with errors empty.
    ASSERT_TRUE(errors.empty()) << errors.front();
}

void NextFrame() { platform::PresentBuffer(platform::kFrontBufferPhys); }

void Hold(const std::string& buttons) { Script("frame 0: buttons " + buttons); }

// 40 ms outlasts the 32 ms for which a pointer query's touch cache stays fresh.
void ExpireTouchCache() { platform::SleepNanoseconds(40'000'000); }

void InputCommandsTest::SetUp() {
    if (!platform::ClockIsVirtual()) {
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        platform::ReloadSimSettings();
    }
    platform::InstallInputDevices();
    Script("");
    ResetInputState();
    g_screen = new OpenGLRainbows;
    g_screen->width = 320;
    g_screen->height = 240;
    g_input = new Gp2xInput;
    testing::internal::CaptureStdout();
    g_input->Open(0, nullptr, 0);
    std::string opened = testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened, "");
    g_exitComboEnabled = 1;
    ExpireTouchCache();
}

void InputCommandsTest::TearDown() {
    delete g_input;
    g_input = nullptr;
    delete g_screen;
    g_screen = nullptr;
    g_exitComboEnabled = 1;
    Script("");
    platform::InstallInputDevices();
    ResetInputState();
}

}  // namespace inputtest
