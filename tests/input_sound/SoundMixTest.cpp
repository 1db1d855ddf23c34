// What the mixer puts out, through SDL's disk audio driver, measured with
// sox: half volume gives half the amplitude, and StopAllSounds silence.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>

#include "SoundFixture.h"
#include "input_sound/SoundCommands.h"
#include "support/TestSupport.h"

namespace {

using soundtest::SoundFile;

// The peak of raw 44100 Hz 16-bit stereo audio, 0..1, by sox.
double Peak(const std::string& raw, const testsupport::TempDir& dir) {
    std::string path = dir.File("segment.raw");
    testsupport::WriteFile(path, raw);
    testsupport::ProcessResult r = soundtest::Sox(
        {"-t", "raw", "-r", "44100", "-e", "signed-integer", "-b", "16", "-c", "2", "-L", path, "-n", "stat"});
    double peak = -1;
    for (const std::string& line : testsupport::Lines(r.output)) {
        for (const char* field : {"Maximum amplitude:", "Minimum amplitude:"}) {
            if (line.rfind(field, 0) == 0) peak = std::max(peak, std::fabs(std::atof(line.c_str() + strlen(field))));
        }
    }
    EXPECT_GE(peak, 0) << r.output;
    return peak;
}

long FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

bool WaitFor(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SoundMixTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        output = dir.File("mix.raw");
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // about one 256-sample buffer a millisecond
        OpenSound("disk");
    }
    void TearDown() override {
        CloseSound();
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // Closes the device and hands back everything it wrote.
    std::string Finish() {
        CloseSound();
        return testsupport::ReadFile(output);
    }
    // The stdio buffer of the driver's file and two mixer buffers: how far
    // the file's size may lag behind what was mixed.
    static constexpr long kLag = 16384 + 2048;

    testsupport::TempDir dir;
    std::string output;
};

TEST_F(SoundMixTest, FullVolumeGivesTheSamplesAsTheyAre) {
    LoadSoundEffectFile(SoundFile("beep.wav").c_str(), 1, 0);
    double id = PlaySoundEffect(1, 0, 1.0);
    ASSERT_GE(id, 256);
    ASSERT_TRUE(WaitFor([&] { return IsSoundPlaying(id) == 0.0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NEAR(Peak(Finish(), dir), 0.5, 0.0001);
}

TEST_F(SoundMixTest, HalfVolumeGivesHalfTheAmplitude) {
    LoadSoundEffectFile(SoundFile("beep.wav").c_str(), 1, 0);
    double id = PlaySoundEffect(1, 0, 0.5);
    ASSERT_GE(id, 256);
    ASSERT_TRUE(WaitFor([&] { return IsSoundPlaying(id) == 0.0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NEAR(Peak(Finish(), dir), 0.25, 0.0001);
}

TEST_F(SoundMixTest, StopAllSoundsGivesSilence) {
    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 1, 0);
    long before = FileSize(output);
    double id = PlaySoundEffect(1, 0, 1.0);
    ASSERT_GE(id, 256);
    ASSERT_TRUE(WaitFor([&] { return FileSize(output) >= before + 2 * kLag + 8192; }));
    StopAllSounds();
    EXPECT_EQ(IsSoundPlaying(id), 0.0);
    long stopped = FileSize(output);
    ASSERT_TRUE(WaitFor([&] { return FileSize(output) >= stopped + 2 * kLag + 8192; }));
    std::string mix = Finish();

    // The three-second sound was cut short: loud up to the stop, silent after.
    long soundFrom = (before + kLag) & ~3L;
    long silentFrom = (stopped + kLag) & ~3L;
    ASSERT_LT(silentFrom, 44100L * 4 * 3);
    EXPECT_NEAR(Peak(mix.substr(soundFrom, stopped - soundFrom), dir), 0.5, 0.0001);
    EXPECT_EQ(Peak(mix.substr(silentFrom), dir), 0.0);
}

}  // namespace
