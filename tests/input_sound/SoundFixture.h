// Sound tests: an open sound device with its slots, and test sounds made
// with sox.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "input_sound/SoundFile.h"

#include "support/TestSupport.h"

namespace soundtest {

// Runs sox with args; fails the test when it does not succeed.
testsupport::ProcessResult Sox(const std::vector<std::string>& args);

// Writes seconds of a sine of hertz (or a sweep, "200-2000") at half of
// full scale (amplitude 16384), 16-bit PCM at rate Hz with channels
// channels, as the WAVE file wav (by sox); fails the test when sox does.
void MakeTone(const std::string& wav, const std::string& rate, int channels, const std::string& seconds,
              const std::string& hertz = "440");

// Encodes the WAVE file wav as the MP3 file mp3 with lame and the options
// given, as the game's music is made; fails the test when lame does.
void EncodeMp3(const std::string& wav, const std::string& mp3, const std::vector<std::string>& options = {});

// A folder of test sounds, made once: "beep.wav" (0.2 s, 1 kHz sine at
// amplitude 0.5, 44100 Hz 16-bit stereo), "long.wav" (3 s of the same),
// "tune.mp3" (0.5 s, MP3), "junk.wav" (not a sound).
const testsupport::TempDir& Sounds();
std::string SoundFile(const std::string& name);

// The stream the mixer would play the file at path from (input_sound/SoundFile.h),
// or null with reason set.
SDL_RWops* OpenSoundPath(const std::string& path, SoundUse use, std::string& reason);

// Reads the whole stream through SDL's stream calls, as the mixer does, in
// reads of an odd size (so that reads straddle the header's end).
std::string ReadAll(SDL_RWops* stream);

// An APEv2 tag with a header and one item, as taggers append it to MP3 files.
std::string ApeTag();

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
