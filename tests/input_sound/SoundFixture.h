// Sound tests: an open sound device with its slots, and test sounds made
// with sox.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace soundtest {

// Runs sox with args; fails the test when it does not succeed.
testsupport::ProcessResult Sox(const std::vector<std::string>& args);

// A folder of test sounds, made once: "beep.wav" (0.2 s, 1 kHz sine at
// amplitude 0.5, 44100 Hz 16-bit stereo), "long.wav" (3 s of the same),
// "tune.mp3" (0.5 s, MP3), "junk.wav" (not a sound).
const testsupport::TempDir& Sounds();
std::string SoundFile(const std::string& name);

// Opens the sound device and the 256 slots with the given audio driver, and
// closes them again.
class SoundTest : public testing::Test {
protected:
    void SetUp() override { OpenSound("dummy"); }
    void TearDown() override { CloseSound(); }
    void OpenSound(const char* driver);
    void CloseSound();
};

}  // namespace soundtest
