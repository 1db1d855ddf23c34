// The stream the mixer reads, with the device at 44100 Hz: a converted
// stream read again from its start (as a loop reads it) gives the same
// samples, and a file that shrinks while it is streamed plays silence for
// the rest, the stream keeping its length.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <string>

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
        soundtest::Sox({"-n", "-r", rate, "-c", "2", "-b", "16", wav, "synth", seconds, "sine", "440", "vol", "0.5"});
        testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/lame", {"--quiet", wav, mp3});
        EXPECT_EQ(r.status, 0) << r.output;
        return dir.File(name);
    }

    testsupport::TempDir dir;
};

TEST_F(SoundStreamTest, AConvertedStreamReadAgainFromItsStartGivesTheSameSamples) {
    for (const char* name : {"tone.wav", "tone.mp3"}) {
        SCOPED_TRACE(name);
        std::string reason;
        SDL_RWops* stream = OpenSoundPath(Tone(name, "48000", "0.25"), SoundUse::kMusic, reason);
        ASSERT_NE(stream, nullptr) << reason;
        const std::string first = ReadAll(stream);
        ASSERT_EQ(SDL_RWseek(stream, kCanonicalWaveHeaderBytes, RW_SEEK_SET), static_cast<int>(kCanonicalWaveHeaderBytes));
        EXPECT_TRUE(ReadAll(stream) == first.substr(kCanonicalWaveHeaderBytes));
        // And from the middle, after a seek back.
        const int middle = static_cast<int>(first.size() / 2) & ~3;
        ASSERT_EQ(SDL_RWseek(stream, middle, RW_SEEK_SET), middle);
        EXPECT_TRUE(ReadAll(stream) == first.substr(static_cast<size_t>(middle)));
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
