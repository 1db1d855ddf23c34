// What the mixer puts out, through SDL's disk audio driver, measured with
// sox or here: half volume gives half the amplitude, StopAllSounds silence,
// a tone made at any rate plays as long and as high as it was made, and
// looped music joins its end to its start without a click (MP3 music with
// no gap for the encoder's silence).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LoudSpan.h"
#include "SoundFixture.h"
#include "core/LittleEndian.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"
#include "input_sound/SoundFileLimits.h"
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
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The left channel of a capture of 44100 Hz 16-bit stereo.
std::vector<int16_t> LeftChannel(const std::string& capture) {
    std::vector<int16_t> left(capture.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], capture.data() + 4 * i, 2);
    return left;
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
    // Plays the music file at path through the music command, looped, on
    // the open device, and closes the device once it wrote three passes of
    // pass frames and a little more, counted from where it had got to when
    // the music was playing (loading it takes a while where the tests run
    // emulated); the left channel of what it wrote.
    std::vector<int16_t> CaptureLoop(const std::string& path, size_t pass) {
        PlayMusicFile(path.c_str());
        EXPECT_NE(g_currentMusic, nullptr);
        const long before = FileSize(output);
        EXPECT_TRUE(WaitFor([&] { return FileSize(output) >= before + 2 * kLag + static_cast<long>(4 * 3 * pass); }));
        return LeftChannel(Finish());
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

// How long and how high a tone played, from a capture of 44100 Hz 16-bit
// stereo: over the left channel's loud span (soundtest::LoudSpan: louder
// than a quarter of full scale), at the rate of its swings from below minus
// that level to above it.
struct Played {
    double seconds = 0;
    double hertz = 0;
};

Played MeasureTone(const std::string& capture) {
    constexpr int kLevel = 8192;
    const std::vector<int16_t> left = LeftChannel(capture);
    const soundtest::LoudSpan span = soundtest::FindLoudSpan(capture.data(), left.size(), 2);
    if (span.first >= span.last) return {};
    int swings = 0;
    bool low = false;
    for (size_t at = span.first; at != span.last; ++at) {
        if (left[at] < -kLevel) low = true;
        if (left[at] > kLevel && low) {
            ++swings;
            low = false;
        }
    }
    const double seconds = static_cast<double>(span.last - span.first) / 44100.0;
    return {seconds, swings / seconds};
}

// A 1.00 s tone of 440 Hz at half of full scale, mono, at each rate sound
// files are made at, played as WAVE music, as a WAVE sound effect and as MP3
// music, lasts 1.00 s within 1% at 440 Hz within 0.5%. The device runs at
// 44100 Hz; the mixer's own converter played 48000 Hz 8.7% long and low,
// 32000 and 16000 Hz 28% short and high.
TEST_F(SoundMixTest, AToneMadeAtAnyRatePlaysAsLongAndAsHighAsItWasMade) {
    enum class Kind { kWaveMusic, kWaveEffect, kMp3Music };
    CloseSound();  // each row captures from a device of its own
    for (const char* rate : {"8000", "11025", "16000", "22050", "24000", "32000", "44100", "48000"}) {
        const std::string wav = dir.File(std::string("tone") + rate + ".wav");
        const std::string mp3 = dir.File(std::string("tone") + rate + ".mp3");
        soundtest::MakeTone(wav, rate, 1, "1");
        soundtest::EncodeMp3(wav, mp3);
        for (Kind kind : {Kind::kWaveMusic, Kind::kWaveEffect, Kind::kMp3Music}) {
            SCOPED_TRACE(std::string(rate) + " Hz, " +
                         (kind == Kind::kWaveMusic ? "WAVE music" : kind == Kind::kWaveEffect ? "WAVE effect" : "MP3 music"));
            OpenSound("disk");
            if (kind == Kind::kWaveEffect) {
                LoadSoundEffectFile(wav.c_str(), 1, 0);
                const double id = PlaySoundEffect(1, 0, 1.0);
                ASSERT_GE(id, 256);
                ASSERT_TRUE(WaitFor([&] { return IsSoundPlaying(id) == 0.0; }));
            } else {
                // Played once, through the stream and loader the music command uses.
                std::string reason;
                SDL_RWops* stream = soundtest::OpenSoundPath(kind == Kind::kMp3Music ? mp3 : wav, SoundUse::kMusic, reason);
                ASSERT_NE(stream, nullptr) << reason;
                Mix_Music* music = Mix_LoadMUSType_RW(stream, MUS_WAV, 0);
                ASSERT_NE(music, nullptr) << Mix_GetError();
                Mix_VolumeMusic(MIX_MAX_VOLUME);
                ASSERT_EQ(Mix_PlayMusic(music, 1), 0);
                ASSERT_TRUE(WaitFor([] { return Mix_PlayingMusic() == 0; }));
                Mix_FreeMusic(music);
                SDL_RWclose(stream);
            }
            const Played played = MeasureTone(Finish());
            EXPECT_NEAR(played.seconds, 1.0, 0.01);
            EXPECT_NEAR(played.hertz, 440.0, 2.2);
        }
    }
}

// How far samples [from, to) of a 44100 Hz channel stray from a pure tone of
// hertz: a tone (and an offset) is fitted by least squares to each window of
// 256 samples, the windows overlapping by half, and the largest distance of
// a sample from its window's tone is returned. A pure tone gives rounding
// alone (under 1); a joint that breaks the tone's phase or shape gives about
// the step it makes.
double ToneResidual(const std::vector<int16_t>& samples, size_t from, size_t to, double hertz) {
    constexpr size_t kWindow = 256;
    const double step = 2 * M_PI * hertz / 44100.0;
    double worst = 0;
    for (size_t start = from; start + kWindow <= to; start += kWindow / 2) {
        // Normal equations of x[n] ~ a sin(wn) + b cos(wn) + c.
        double m[3][4] = {};
        for (size_t n = start; n < start + kWindow; ++n) {
            const double basis[3] = {std::sin(step * static_cast<double>(n)), std::cos(step * static_cast<double>(n)), 1.0};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) m[i][j] += basis[i] * basis[j];
                m[i][3] += basis[i] * samples[n];
            }
        }
        for (int i = 0; i < 3; ++i) {  // Gauss-Jordan; the matrix is positive definite
            for (int k = 0; k < 3; ++k) {
                if (k == i) continue;
                const double f = m[k][i] / m[i][i];
                for (int j = i; j < 4; ++j) m[k][j] -= f * m[i][j];
            }
        }
        const double a = m[0][3] / m[0][0], b = m[1][3] / m[1][1], c = m[2][3] / m[2][2];
        for (size_t n = start; n < start + kWindow; ++n) {
            const double tone = a * std::sin(step * static_cast<double>(n)) + b * std::cos(step * static_cast<double>(n)) + c;
            worst = std::max(worst, std::fabs(samples[n] - tone));
        }
    }
    return worst;
}

// Music loops as one endless sound: a tone of whole cycles, looped through
// the music command, stays a pure tone across each joint of its end to its
// start, whatever the file's rate. Each row's file holds 88 cycles at
// amplitude 16384, mono; at 48000 Hz its 9601 frames make 8820.92 frames at
// the device's rate, so the stream's passes of 8821 frames each drift from
// the sound by a part of a frame. Restarting the converter at every pass
// stepped the tone by about 80 to 370 at each joint; at 44100 Hz, where
// nothing is converted, the joint is as clean as the rest.
TEST_F(SoundMixTest, LoopedMusicAtAnyRateJoinsItsEndToItsStartWithoutAClick) {
    CloseSound();  // each row captures from a device of its own
    struct Row {
        uint32_t rate;
        uint32_t frames;
    };
    for (const Row row : {Row{22050, 4410}, Row{48000, 9601}}) {
        SCOPED_TRACE(std::to_string(row.rate) + " Hz, " + std::to_string(row.frames) + " frames");
        constexpr int kCycles = 88;
        std::string samples;
        for (uint32_t n = 0; n < row.frames; ++n)
            AppendLe16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(16384 * std::sin(2 * M_PI * kCycles * n / row.frames)))));
        std::string wave = "RIFF";
        AppendLe32(wave, 36 + static_cast<uint32_t>(samples.size()));
        wave += "WAVEfmt ";
        for (uint32_t field : {16u, 1u | 1u << 16, row.rate, row.rate * 2, 2u | 16u << 16}) AppendLe32(wave, field);
        wave += "data";
        AppendLe32(wave, static_cast<uint32_t>(samples.size()));
        const std::string path = dir.File("loop.wav");
        testsupport::WriteFile(path, wave + samples);

        OpenSound("disk");
        const size_t pass = (static_cast<size_t>(row.frames) * 44100 + row.rate - 1) / row.rate;
        const std::vector<int16_t> left = CaptureLoop(path, pass);

        // The tone starts at 0 and rises: its first sample is the one before
        // the first that is not 0.
        const auto first = std::find_if(left.begin(), left.end(), [](int16_t v) { return v != 0; });
        ASSERT_NE(first, left.end());
        const size_t start = static_cast<size_t>(first - left.begin()) - 1;
        ASSERT_LE(start + 3 * pass, left.size());
        // From the middle of the first pass to the middle of the third: both joints.
        const double hertz = kCycles * static_cast<double>(row.rate) / row.frames;
        EXPECT_LE(ToneResidual(left, start + pass / 2, start + 5 * pass / 2, hertz), 16.0);
    }
}

// Looped MP3 music plays the samples lame encoded, pass after pass: a tone
// of 88 whole cycles of 440 Hz (0.2 s), encoded by lame and looped through
// the music command, stays a tone across each joint but for the coding
// error at the sound's ends, and each pass of the stream is the encoded
// length at the device's rate. At 44100 Hz (128 kbit/s, nothing converted)
// and at 22050 Hz (variable bitrate, converted). lame's coding error is
// largest at the sound's two ends, where the encoder saw silence beyond
// them (against the source, in the first and last 256 samples, 59 and 17
// at 128 kbit/s and 97 and 52 at 22050 Hz, 2 to 11 in between), and the
// joint puts those ends together: the tone fit measured 75 and 207 there,
// 4 to 7 inside a pass. A sample too many or too few at the joint steps
// the tone by up to 16384 x 2 pi x 440 / 44100, about 1000, so the joint is
// held to 400. Playing lame's info frame and the encoder's delay and
// padding put 2700 samples into each joint at 44100 Hz, where the tone fit
// measured 12456.
TEST_F(SoundMixTest, LoopedMp3MusicPlaysTheEncodedSamplesWithNoGapAtTheJoint) {
    CloseSound();  // each row captures from a device of its own
    struct Row {
        const char* rate;
        std::vector<std::string> options;
    };
    for (const Row& row : {Row{"44100", {"-b", "128"}}, Row{"22050", {"-V", "2"}}}) {
        SCOPED_TRACE(std::string(row.rate) + " Hz");
        const std::string wav = dir.File("loop.wav"), mp3 = dir.File("loop.mp3");
        soundtest::MakeTone(wav, row.rate, 1, "0.2");
        soundtest::EncodeMp3(wav, mp3, row.options);
        constexpr size_t kPass = 8820;  // 0.2 s at the device's 44100 Hz

        OpenSound("disk");
        std::string reason;
        SDL_RWops* stream = soundtest::OpenSoundPath(mp3, SoundUse::kMusic, reason);
        ASSERT_NE(stream, nullptr) << reason;
        EXPECT_EQ(SDL_RWseek(stream, 0, RW_SEEK_END), static_cast<int>(kCanonicalWaveHeaderBytes + 4 * kPass));
        SDL_RWclose(stream);
        const std::vector<int16_t> left = CaptureLoop(mp3, kPass);

        // The music starts on a device buffer after silence, at the
        // encoder's first sample (near 0, and a few samples may be 0).
        const auto first = std::find_if(left.begin(), left.end(), [](int16_t v) { return v != 0; });
        ASSERT_NE(first, left.end());
        const size_t start = static_cast<size_t>(first - left.begin());
        ASSERT_LE(start + 3 * kPass, left.size());
        // From the middle of the first pass to the middle of the third: both joints.
        EXPECT_LE(ToneResidual(left, start + kPass / 2, start + 5 * kPass / 2, 440), 400.0);
    }
}

}  // namespace
