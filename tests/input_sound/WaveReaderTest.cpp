// The WAVE reader's canonical form: for each form it builds (8 or 16 bits,
// mono or stereo), from files with their chunks in an awkward order, the
// stream the mixer reads holds the canonical header and the file's samples
// unchanged; and the mixer takes it.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "input_sound/SoundFileLimits.h"
#include "input_sound/WaveReader.h"
#include "support/TestSupport.h"

namespace {

std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

std::string Chunk(const std::string& tag, const std::string& body) {
    return tag + Le32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// Every byte value in turn, so that a sample moved, dropped or converted shows.
std::string Samples(size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) out += static_cast<char>((i * 7 + 3) & 0xFF);
    return out;
}

// Reads the whole stream through SDL's stream calls, as the mixer does.
std::string ReadAll(SDL_RWops* stream) {
    std::string out;
    char buffer[97];  // an odd size, so reads straddle the header's end
    for (int n; (n = SDL_RWread(stream, buffer, 1, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    return out;
}

struct Form {
    uint16_t channels;
    uint16_t bits;
};

class WaveReaderTest : public soundtest::SoundTest {
protected:
    testsupport::TempDir dir;
};

TEST_F(WaveReaderTest, EachCanonicalFormCarriesTheSamplesUnchanged) {
    for (Form form : {Form{1, 8}, Form{2, 8}, Form{1, 16}, Form{2, 16}}) {
        SCOPED_TRACE(std::to_string(form.channels) + " channels, " + std::to_string(form.bits) + " bits");
        const uint32_t frame = form.channels * form.bits / 8u;
        const std::string samples = Samples(frame * 301);
        // An extensible-size format chunk after the data, odd chunks padded,
        // a stray part-frame at the end of the data.
        const std::string format = Le16(1) + Le16(form.channels) + Le32(22050) + Le32(12345) + Le16(9) +
                                   Le16(form.bits) + Le16(0);
        const std::string stray = frame > 1 ? std::string(1, '\x7f') : std::string();
        const std::string body = "WAVE" + Chunk("LIST", "odd") + Chunk("data", samples + stray) +
                                 Chunk("junk", "x") + Chunk("fmt ", format);
        const std::string path = dir.File("form.wav");
        testsupport::WriteFile(path, "RIFF" + Le32(0) + body);

        std::string reason;
        SDL_RWops* stream = OpenCanonicalWave(path.c_str(), reason);
        ASSERT_NE(stream, nullptr) << reason;
        const std::string canonical = ReadAll(stream);
        const std::string header = "RIFF" + Le32(36 + static_cast<uint32_t>(samples.size())) + "WAVEfmt " + Le32(16) +
                                   Le16(1) + Le16(form.channels) + Le32(22050) + Le32(22050 * frame) + Le16(frame) +
                                   Le16(form.bits) + "data" + Le32(static_cast<uint32_t>(samples.size()));
        ASSERT_EQ(header.size(), kCanonicalWaveHeaderBytes);
        EXPECT_EQ(canonical, header + samples);

        // Seeking as the mixer does reads the same bytes again.
        EXPECT_EQ(SDL_RWseek(stream, 40, RW_SEEK_SET), 40);
        EXPECT_EQ(SDL_RWtell(stream), 40);
        EXPECT_EQ(ReadAll(stream), canonical.substr(40));
        EXPECT_EQ(SDL_RWseek(stream, -3, RW_SEEK_END), static_cast<int>(canonical.size()) - 3);
        EXPECT_EQ(SDL_RWseek(stream, 1, RW_SEEK_END), -1);
        SDL_RWclose(stream);

        // The mixer loads it.
        stream = OpenCanonicalWave(path.c_str(), reason);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        Mix_FreeChunk(chunk);
    }
}

// At the device's own format the mixer keeps the samples as they are: what
// it plays is the file's samples.
TEST_F(WaveReaderTest, TheMixerGetsTheFilesSamples) {
    const std::string samples = Samples(4 * 1000);
    const std::string format = Le16(1) + Le16(2) + Le32(44100) + Le32(44100 * 4) + Le16(4) + Le16(16);
    const std::string path = dir.File("device-format.wav");
    testsupport::WriteFile(path, "RIFF" + Le32(0xFFFFFFFF) + "WAVE" + Chunk("data", samples) + Chunk("fmt ", format));
    std::string reason;
    SDL_RWops* stream = OpenCanonicalWave(path.c_str(), reason);
    ASSERT_NE(stream, nullptr) << reason;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk->abuf), chunk->alen), samples);
    Mix_FreeChunk(chunk);
}

TEST(WaveReader, RefusesWhatTheMixerCannotTake) {
    testsupport::TempDir dir;
    auto format = [](uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
        return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(0) + Le16(0) + Le16(bits));
    };
    const std::string data = Chunk("data", "abcd");
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"RIFF" + Le32(4) + "WAVX", "Bad WAV file (no RIFF WAVE header)"},
        {"RIFF" + Le32(4) + "WAVE" + data, "Bad WAV file (no format chunk)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 2, 44100, 16), "Bad WAV file (no data chunk)"},
        {"RIFF" + Le32(4) + "WAVE" + format(3, 2, 44100, 32) + data, "Bad WAV file (format 3 is not PCM)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 0, 44100, 16) + data, "Bad WAV file (0 channels)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 3, 44100, 16) + data, "Bad WAV file (3 channels)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 2, 999, 16) + data, "Bad WAV file (rate of 999 Hz)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 2, 384001, 16) + data, "Bad WAV file (rate of 384001 Hz)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 2, 44100, 24) + data, "Bad WAV file (24 bits per sample)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 2, 44100, 16) + Chunk("data", "abc"), "Bad WAV file (no samples)"},
        {"RIFF" + Le32(4) + "WAVE" + format(1, 2, 44100, 16) + "data" + Le32(5) + "abcd",
         "Bad WAV file (data past the end of the file)"},
        {"RIFF" + Le32(4) + "WAVE" + "fmt " + Le32(16) + Le16(1) + Le16(2), "Bad WAV file (format chunk past the end of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::WriteFile(dir.File("bad.wav"), c.bytes);
        std::string reason;
        EXPECT_EQ(OpenCanonicalWave(dir.File("bad.wav").c_str(), reason), nullptr);
        EXPECT_EQ(reason, c.reason);
    }
    // The limits themselves pass.
    for (uint32_t rate : {kWaveMinRate, kWaveMaxRate}) {
        testsupport::WriteFile(dir.File("edge.wav"), "RIFF" + Le32(4) + "WAVE" + format(1, 2, rate, 16) + data);
        std::string reason;
        SDL_RWops* stream = OpenCanonicalWave(dir.File("edge.wav").c_str(), reason);
        EXPECT_NE(stream, nullptr) << reason;
        if (stream) SDL_RWclose(stream);
    }
}

}  // namespace
