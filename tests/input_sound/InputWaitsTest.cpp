// The input waits under the virtual clock: the rounds of WaitForInputChange
// with scripted input, and WaitForKey and WaitForMouseButton over devices
// whose state changes after a number of reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "InputCommandsFixture.h"
#include "core/Engine.h"
#include "core/Services.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/InputWaits.h"
#include "input_sound/MouseCommands.h"
#include "platform/Clock.h"
#include "platform/DeviceFiles.h"
#include "platform/pc/Board.h"
#include "platform/pc/SimDevice.h"
#include "platform/pc/TouchRawMapping.h"
#include "platform/pc/VirtualClock.h"
#include "support/DeathTestChild.h"

namespace {

using inputtest::Hold;
using inputtest::InputCommandsTest;
using inputtest::Script;

TEST_F(InputCommandsTest, WaitForInputChangeRounds) {
    Hold("");
    WaitForInputChange();
    EXPECT_EQ(LastInputChangeRounds(), 15);

    Hold("A");
    WaitForInputChange();
    EXPECT_EQ(LastInputChangeRounds(), 1);

    // Controls that type nothing are keys all the same.
    Hold("Y");
    WaitForInputChange();
    EXPECT_EQ(LastInputChangeRounds(), 1);

    // A stylus held since before the wait is no change.
    Script("frame 0: touch 30 40");
    WaitForInputChange();
    EXPECT_EQ(LastInputChangeRounds(), 15);
}

TEST_F(InputCommandsTest, WaitForInputChangeSeesATouchThatStartsDuringIt) {
    Script("");
    // Refresh the touch cache at the start of a millisecond: it is then
    // fresh for 32 ms, and the wait below begins about 0.3 ms before that.
    uint32_t start = platform::TicksMs();
    while (platform::TicksMs() == start) {
    }
    double x, y, b1, b2;
    GetMouseState(x, y, b1, b2);
    platform::SleepNanoseconds(31'600'000);
    Script("frame 0: touch 30 40");
    WaitForInputChange();
    EXPECT_GT(LastInputChangeRounds(), 1);
    EXPECT_LT(LastInputChangeRounds(), 15);
    EXPECT_EQ(g_input->pointerX, 30);
    EXPECT_EQ(g_input->pointerY, 40);
}

TEST_F(InputCommandsTest, BothVolumeKeysEndAWaitWithoutTheExitCombination) {
    g_exitComboEnabled = 0;
    Hold("VOL+,VOL-");
    WaitForInputChange();
    EXPECT_EQ(LastInputChangeRounds(), 1);
}

using InputWaitsDeathTest = InputCommandsTest;

TEST_F(InputWaitsDeathTest, ExitCombinationEndsTheProgram) {
    Hold("VOL+,VOL-");
    EXPECT_EXIT(
        {
            testsupport::EndChildBeforeTheParentsExitHandlers();
            WaitForInputChange();
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

// Headless, the board's script drives the waits: its frames pass while a
// wait reads the devices without presenting one. Each wait runs in a child
// that an alarm ends should the wait never return.
using ScriptedWaitDeathTest = InputCommandsTest;

std::string At(long frame, const std::string& command) {
    return "frame " + std::to_string(platform::PresentedFrameCount() + frame) + ": " + command + "\n";
}

TEST_F(ScriptedWaitDeathTest, WaitForKeyEndsOnAScriptedKey) {
    // X types nothing; A, pressed at frame 40 for one frame, ends the wait.
    Script(At(30, "buttons X") + At(40, "buttons A") + At(41, "buttons"));
    EXPECT_EXIT(
        {
            alarm(120);
            const int64_t start = platform::VirtualMicroseconds();
            WaitForKey();
            const int64_t waited = platform::VirtualMicroseconds() - start;
            // A quarter of a second, then 39 frames of 1/60 s.
            if (waited < 250000 + 39 * (1000000 / 60) || g_input->AnyKeyDown() != 0) std::_Exit(4);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ScriptedWaitDeathTest, WaitForMouseButtonEndsOnAScriptedReleaseAndTouch) {
    Script(At(0, "touch 10 10") + At(20, "release") + At(30, "touch 30 40") + At(32, "release"));
    EXPECT_EXIT(
        {
            alarm(120);
            WaitForMouseButton();
            std::_Exit(g_input->pointerX == 30 && g_input->pointerY == 40 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// Devices whose state is a function of how often they were read.
struct Sequence {
    // Button word for the n-th read (from 0).
    uint32_t (*buttons)(long n) = nullptr;
    // Whether the stylus is down for the n-th touch read.
    bool (*touch)(long n) = nullptr;
    long buttonReads = 0;
    long touchReads = 0;
};

Sequence g_sequence;

class SequencedButtons : public platform::SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override {
        uint32_t word = g_sequence.buttons ? g_sequence.buttons(g_sequence.buttonReads) : 0;
        ++g_sequence.buttonReads;
        if (size < 4) return -1;
        std::memcpy(buffer, &word, 4);
        return 4;
    }
};

class SequencedTouch : public platform::SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override {
        bool down = g_sequence.touch && g_sequence.touch(g_sequence.touchReads);
        ++g_sequence.touchReads;
        if (size < 16) return -1;
        uint8_t r[16] = {};
        if (down) {
            uint16_t x = platform::RawTouchX(30), y = platform::RawTouchY(40);
            r[0] = 200;
            r[2] = static_cast<uint8_t>(x);
            r[3] = static_cast<uint8_t>(x >> 8);
            r[4] = static_cast<uint8_t>(y);
            r[5] = static_cast<uint8_t>(y >> 8);
        }
        std::memcpy(buffer, r, 16);
        return 16;
    }
};

std::unique_ptr<platform::SimDevice> MakeButtons() { return std::make_unique<SequencedButtons>(); }
std::unique_ptr<platform::SimDevice> MakeTouch() { return std::make_unique<SequencedTouch>(); }

class SequencedWaitTest : public InputCommandsTest {
protected:
    void SetUp() override {
        InputCommandsTest::SetUp();
        g_sequence = Sequence();
        platform::RegisterSimDevice("/dev/GPIO", MakeButtons);
        platform::RegisterSimDevice("/dev/touchscreen/wm97xx", MakeTouch);
        delete g_input;
        g_input = new Gp2xInput;
        g_input->Open(0, nullptr, 0);
    }
};

TEST_F(SequencedWaitTest, WaitForKeyIgnoresControlsThatTypeNothing) {
    const uint32_t kX = 1u << 14, kY = 1u << 15, kL = 1u << 10, kR = 1u << 11, kSelect = 1u << 9, kA = 1u << 12;
    static constexpr long kTypingFrom = 20000;
    g_sequence.buttons = [](long n) -> uint32_t {
        return n < kTypingFrom ? kX | kY | kL | kR | kSelect : kA | kL;
    };
    WaitForKey();
    EXPECT_GE(g_sequence.buttonReads, kTypingFrom);
    // The key typed is not reported again.
    EXPECT_EQ(g_input->AnyKeyDown(), 0);
}

TEST_F(SequencedWaitTest, WaitForKeyGoesOnWhileOtherKeysArePressed) {
    // Nothing, then A, B and the stick press on successive reads without a
    // release between, then the stick press held.
    g_sequence.buttons = [](long n) -> uint32_t {
        static constexpr uint32_t kWords[] = {0, 1u << 12, 1u << 13, 1u << 18};
        return kWords[n < 3 ? n : 3];
    };
    EXPECT_EQ(g_input->ReadTypedChar(), 0);
    WaitForKey();
    // Read 4 is the first that types nothing new.
    EXPECT_EQ(g_sequence.buttonReads, 5);
}

TEST_F(SequencedWaitTest, WaitForMouseButtonWaitsForReleaseThenPress) {
    // Each refresh of a held stylus reads 9 samples (one and eight tries for
    // more); a lifted one reads 1.
    static constexpr long kLifted = 18, kPressedAgain = 21;
    g_sequence.touch = [](long n) { return n < kLifted || n >= kPressedAgain; };
    WaitForMouseButton();
    EXPECT_GE(g_sequence.touchReads, kPressedAgain + 1);
    EXPECT_EQ(g_input->IsMouseButtonDown(), 1);
    EXPECT_EQ(g_input->pointerX, 30);
    EXPECT_EQ(g_input->pointerY, 40);
}

}  // namespace
