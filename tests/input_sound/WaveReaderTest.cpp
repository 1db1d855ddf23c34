// The WAVE reader and the stream the mixer reads its samples from: for each
// form it takes (8 or 16 bits, mono or stereo), from files with their
// chunks in an awkward order, the mixer gets the canonical header and the
// file's samples as 16-bit stereo at the device's rate; and the mixer takes
// it. What it cannot play is refused with the reason.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "input_sound/SoundFileLimits.h"
#include "support/TestSupport.h"

namespace {

using soundtest::OpenSoundPath;
using soundtest::ReadAll;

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

// The 16-bit stereo samples the mixer should get for samples of the form.
std::string AsDeviceSamples(const std::string& samples, uint16_t channels, uint16_t bits) {
    std::string out;
    const size_t sampleBytes = bits / 8u;
    for (size_t at = 0; at + sampleBytes * channels <= samples.size(); at += sampleBytes * channels) {
        for (uint16_t c = 0; c < 2; ++c) {
            const size_t from = at + sampleBytes * (channels == 1 ? 0 : c);
            const auto* b = reinterpret_cast<const unsigned char*>(samples.data() + from);
            const int value = bits == 8 ? (b[0] - 128) * 256 : static_cast<int16_t>(b[0] | b[1] << 8);
            out += Le16(static_cast<uint16_t>(value));
        }
    }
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

TEST_F(WaveReaderTest, EachFormReachesTheMixerAs16BitStereoAtTheDevicesRate) {
    for (Form form : {Form{1, 8}, Form{2, 8}, Form{1, 16}, Form{2, 16}}) {
        SCOPED_TRACE(std::to_string(form.channels) + " channels, " + std::to_string(form.bits) + " bits");
        const uint32_t frame = form.channels * form.bits / 8u;
        const std::string samples = Samples(frame * 3001);
        // An extensible-size format chunk after the data, odd chunks padded,
        // a stray part-frame at the end of the data.
        const std::string format = Le16(1) + Le16(form.channels) + Le32(44100) + Le32(12345) + Le16(9) +
                                   Le16(form.bits) + Le16(0);
        const std::string stray = frame > 1 ? std::string(1, '\x7f') : std::string();
        const std::string body = "WAVE" + Chunk("LIST", "odd") + Chunk("data", samples + stray) +
                                 Chunk("junk", "x") + Chunk("fmt ", format);
        const std::string path = dir.File("form.wav");
        testsupport::WriteFile(path, "RIFF" + Le32(0) + body);

        std::string reason;
        SDL_RWops* stream = OpenSoundPath(path, SoundUse::kMusic, reason);
        ASSERT_NE(stream, nullptr) << reason;
        const std::string canonical = ReadAll(stream);
        const std::string device = AsDeviceSamples(samples, form.channels, form.bits);
        const std::string header = "RIFF" + Le32(36 + static_cast<uint32_t>(device.size())) + "WAVEfmt " + Le32(16) +
                                   Le16(1) + Le16(2) + Le32(44100) + Le32(44100 * 4) + Le16(4) + Le16(16) + "data" +
                                   Le32(static_cast<uint32_t>(device.size()));
        ASSERT_EQ(header.size(), kCanonicalWaveHeaderBytes);
        EXPECT_EQ(canonical, header + device);

        // Seeking as the mixer does reads the same bytes again: into the
        // header, back to the start of the samples, from the end.
        EXPECT_EQ(SDL_RWseek(stream, 40, RW_SEEK_SET), 40);
        EXPECT_EQ(SDL_RWtell(stream), 40);
        EXPECT_EQ(ReadAll(stream), canonical.substr(40));
        EXPECT_EQ(SDL_RWseek(stream, -3, RW_SEEK_END), static_cast<int>(canonical.size()) - 3);
        EXPECT_EQ(ReadAll(stream), canonical.substr(canonical.size() - 3));
        EXPECT_EQ(SDL_RWseek(stream, 1, RW_SEEK_END), -1);
        SDL_RWclose(stream);

        // The mixer loads it.
        stream = OpenSoundPath(path, SoundUse::kEffect, reason);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk->abuf), chunk->alen), device);
        Mix_FreeChunk(chunk);
    }
}

TEST(WaveReader, RefusesWhatCannotPlay) {
    testsupport::TempDir dir;
    auto format = [](uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, const std::string& extra = "") {
        return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(0) + Le16(0) + Le16(bits) + extra);
    };
    // The extension of an extensible format chunk: its size, valid bits,
    // channel mask and the sub-format's GUID (the format code, then the tail
    // every such GUID shares, or not).
    auto extension = [](uint32_t code, const std::string& tail = std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14)) {
        return Le16(22) + Le16(16) + Le32(3) + Le16(code) + tail;
    };
    const std::string data = Chunk("data", "abcd");
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const std::string riff = "RIFF" + Le32(4) + "WAVE";
    const std::vector<Case> cases = {
        {"RIFF" + Le32(4) + "WAVX", "Bad WAV file (no RIFF WAVE header)"},
        {riff + data, "Bad WAV file (no format chunk)"},
        {riff + format(1, 2, 44100, 16), "Bad WAV file (no data chunk)"},
        {riff + format(3, 2, 44100, 32) + data, "Bad WAV file (floating-point samples, not 8- or 16-bit PCM)"},
        {riff + format(0xFFFE, 2, 44100, 32, extension(3)) + data,
         "Bad WAV file (floating-point samples, not 8- or 16-bit PCM)"},
        {riff + format(2, 2, 44100, 4) + data, "Bad WAV file (samples in format 2, not 8- or 16-bit PCM)"},
        {riff + format(0xFFFE, 2, 44100, 16, extension(1, std::string(14, 'x'))) + data,
         "Bad WAV file (extensible format of an unknown kind, not PCM)"},
        {riff + format(0xFFFE, 2, 44100, 16, Le16(0)) + data, "Bad WAV file (extensible format chunk of 18 bytes)"},
        {riff + format(1, 0, 44100, 16) + data, "Bad WAV file (0 channels, not 1 or 2)"},
        {riff + format(1, 3, 44100, 16) + data, "Bad WAV file (3 channels, not 1 or 2)"},
        {riff + format(1, 2, 999, 16) + data, "Bad WAV file (rate of 999 Hz, not 1000 to 384000 Hz)"},
        {riff + format(1, 2, 384001, 16) + data, "Bad WAV file (rate of 384001 Hz, not 1000 to 384000 Hz)"},
        {riff + format(1, 2, 44100, 24) + data, "Bad WAV file (24 bits per sample, not 8 or 16)"},
        {riff + format(1, 2, 44100, 16) + Chunk("data", "abc"), "Bad WAV file (no samples)"},
        {riff + format(1, 2, 44100, 16) + "data" + Le32(1000) + "abc", "Bad WAV file (no samples)"},
        {riff + "fmt " + Le32(16) + Le16(1) + Le16(2), "Bad WAV file (format chunk past the end of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::WriteFile(dir.File("bad.wav"), c.bytes);
        std::string reason;
        EXPECT_EQ(OpenSoundPath(dir.File("bad.wav"), SoundUse::kEffect, reason), nullptr);
        EXPECT_EQ(reason, c.reason);
    }
    // The limits themselves pass.
    for (uint32_t rate : {kWaveMinRate, kWaveMaxRate}) {
        testsupport::WriteFile(dir.File("edge.wav"), riff + format(1, 2, rate, 16) + data);
        std::string reason;
        SDL_RWops* stream = OpenSoundPath(dir.File("edge.wav"), SoundUse::kMusic, reason);
        EXPECT_NE(stream, nullptr) << reason;
        if (stream) SDL_RWclose(stream);
    }
}

}  // namespace
