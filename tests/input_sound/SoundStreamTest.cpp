// The stream the mixer reads, with the device at 44100 Hz: a converted
// stream read again after a seek back gives the same samples, reading
// looped music allocates nothing, and a file that shrinks while it is
// streamed plays silence for the rest, the stream keeping its length.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <string>

#include "AllocationCount.h"
#include "SoundFixture.h"
#include "input_sound/SoundFileLimits.h"
#include "support/TestSupport.h"

namespace {

using soundtest::OpenSoundPath;
using soundtest::ReadAll;

class SoundStreamTest : public soundtest::SoundTest {
protected:
    // A tone of seconds at rate Hz, stereo, as WAVE and as MP3 files; the
    // path of the one named.
    std::string Tone(const char* name, const char* rate, const char* seconds) {
        const std::string wav = dir.File("tone.wav"), mp3 = dir.File("tone.mp3");
        soundtest::MakeTone(wav, rate, 2, seconds);
        soundtest::EncodeMp3(wav, mp3);
        return dir.File(name);
    }

    testsupport::TempDir dir;
};

// A seek back into the samples converts them again from the start, as the
// first pass: a stream played once (an effect) read again from its start,
// and any stream read again after a seek back from before its end, give
// the same samples. (Looped music read from its start after its end goes on
// with the loop instead: SoundMixTest.LoopedMusicAtAnyRate...)
TEST_F(SoundStreamTest, AConvertedStreamReadAgainAfterASeekBackGivesTheSameSamples) {
    struct Case {
        const char* name;
        SoundUse use;
    };
    for (const Case c : {Case{"tone.wav", SoundUse::kEffect}, Case{"tone.wav", SoundUse::kMusic}, Case{"tone.mp3", SoundUse::kMusic}}) {
        SCOPED_TRACE(std::string(c.name) + (c.use == SoundUse::kEffect ? " as an effect" : " as music"));
        std::string reason;
        SDL_RWops* stream = OpenSoundPath(Tone(c.name, "48000", "0.25"), c.use, reason);
        ASSERT_NE(stream, nullptr) << reason;
        const std::string first = ReadAll(stream);
        // From the middle, after a seek back from the end.
        const int middle = static_cast<int>(first.size() / 2) & ~3;
        ASSERT_EQ(SDL_RWseek(stream, middle, RW_SEEK_SET), middle);
        EXPECT_TRUE(ReadAll(stream) == first.substr(static_cast<size_t>(middle)));
        // From the start, after a read that stopped in the middle.
        ASSERT_EQ(SDL_RWseek(stream, middle, RW_SEEK_SET), middle);
        char piece[1000];
        ASSERT_EQ(SDL_RWread(stream, piece, 1, sizeof piece), static_cast<int>(sizeof piece));
        ASSERT_EQ(SDL_RWseek(stream, kCanonicalWaveHeaderBytes, RW_SEEK_SET), static_cast<int>(kCanonicalWaveHeaderBytes));
        EXPECT_TRUE(ReadAll(stream) == first.substr(kCanonicalWaveHeaderBytes));
        if (c.use == SoundUse::kEffect) {
            // An effect from its start again after its end.
            ASSERT_EQ(SDL_RWseek(stream, kCanonicalWaveHeaderBytes, RW_SEEK_SET), static_cast<int>(kCanonicalWaveHeaderBytes));
            EXPECT_TRUE(ReadAll(stream) == first.substr(kCanonicalWaveHeaderBytes));
        }
        SDL_RWclose(stream);
    }
}

// Looped music is read on the mixer's audio thread, which must not wait on
// the heap: reading it as the mixer does (1024 bytes at a time, back to the
// first sample after the last) allocates nothing, from the first read and
// across the loop's joints, whether the stream converts (WAVE and MP3 at
// 48000 Hz, WAVE at 22050 Hz) or only decodes (MP3 at 44100 Hz, the decoder
// starting again at each joint). libsoxr grew its buffers in the first
// reads, and the converter's restart at each joint allocated 27 times.
TEST_F(SoundStreamTest, ReadingLoopedMusicAllocatesNothing) {
    struct Case {
        const char* name;
        const char* rate;
    };
    for (const Case c : {Case{"tone.wav", "48000"}, Case{"tone.mp3", "48000"}, Case{"tone.wav", "22050"}, Case{"tone.mp3", "44100"}}) {
        SCOPED_TRACE(std::string(c.name) + " at " + c.rate + " Hz");
        std::string reason;
        SDL_RWops* stream = OpenSoundPath(Tone(c.name, c.rate, "0.5"), SoundUse::kMusic, reason);
        ASSERT_NE(stream, nullptr) << reason;
        char header[kCanonicalWaveHeaderBytes];
        ASSERT_EQ(SDL_RWread(stream, header, 1, sizeof header), static_cast<int>(sizeof header));
        soundtest::AllocationCount count;
        char piece[1024];
        for (int pass = 0; pass < 3; ++pass) {
            while (SDL_RWread(stream, piece, 1, sizeof piece) > 0) {
            }
            ASSERT_EQ(SDL_RWseek(stream, kCanonicalWaveHeaderBytes, RW_SEEK_SET), static_cast<int>(kCanonicalWaveHeaderBytes));
        }
        EXPECT_EQ(count.count(), 0);
        SDL_RWclose(stream);
    }
}

TEST_F(SoundStreamTest, AFileThatShrinksWhileStreamedPlaysSilenceForTheRest) {
    for (const char* name : {"tone.wav", "tone.mp3"}) {
        SCOPED_TRACE(name);
        // A second at the device's rate: what the file's stream has buffered
        // when it shrinks lies well before the last quarter.
        const std::string path = Tone(name, "44100", "1");
        std::string reason;
        SDL_RWops* stream = OpenSoundPath(path, SoundUse::kMusic, reason);
        ASSERT_NE(stream, nullptr) << reason;
        const int size = SDL_RWseek(stream, 0, RW_SEEK_END);
        ASSERT_EQ(SDL_RWseek(stream, 0, RW_SEEK_SET), 0);
        std::string played(static_cast<size_t>(size / 4), '\0');
        ASSERT_EQ(SDL_RWread(stream, played.data(), 1, static_cast<int>(played.size())), static_cast<int>(played.size()));
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(testsupport::ReadFile(path).size() / 2)), 0);
        played += ReadAll(stream);
        SDL_RWclose(stream);
        // As long as before, and the last quarter silent.
        EXPECT_EQ(played.size(), static_cast<size_t>(size));
        EXPECT_EQ(played.find_first_not_of('\0', played.size() * 3 / 4), std::string::npos);
    }
}

}  // namespace
