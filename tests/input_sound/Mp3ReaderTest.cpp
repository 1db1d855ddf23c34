// The MP3 reader and the decoder behind it: files made by lame at test time,
// as the game's music is made, and layer I and II frames made here. The
// decoder gets exactly the frames, without the tags around them, and gives
// exactly their samples; what is no clean run of frames is refused with the
// reason.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "input_sound/Mp3Reader.h"
#include "input_sound/SoundFileLimits.h"
#include "support/TestSupport.h"

namespace {

using soundtest::ApeTag;
using soundtest::OpenSoundPath;

// count silent frames (every bit after the header 0) with the header given.
std::string SilentFrames(const std::string& header, size_t bytes, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += header + std::string(bytes - header.size(), '\0');
    return out;
}

class Mp3ReaderTest : public testing::Test {
protected:
    // Encodes 0.3 s of a tone at rate Hz with channels channels and the lame
    // options given; the MP3 file's path.
    std::string Encode(const std::string& name, const char* rate, const char* channels,
                       const std::vector<std::string>& options = {}) {
        const std::string wav = dir.File(name + ".wav"), mp3 = dir.File(name + ".mp3");
        soundtest::Sox({"-n", "-r", rate, "-c", channels, "-b", "16", wav, "synth", "0.3", "sine", "440"});
        std::vector<std::string> args = {"--quiet"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {wav, mp3});
        testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/lame", args);
        EXPECT_EQ(r.status, 0) << r.output;
        return mp3;
    }

    // The frames of the file at path; fails the test when it is refused.
    Mp3Frames Walk(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        Mp3Frames frames;
        std::string reason;
        EXPECT_TRUE(file && ReadMp3(file, frames, reason)) << reason;
        if (file) std::fclose(file);
        return frames;
    }

    // The decoded samples of the file at path, at its own rate (no sound
    // device is open), without the header.
    std::string Decode(const std::string& path) {
        std::string reason;
        SDL_RWops* stream = OpenSoundPath(path, SoundUse::kMusic, reason);
        EXPECT_NE(stream, nullptr) << reason;
        if (!stream) return {};
        const std::string out = soundtest::ReadAll(stream);
        SDL_RWclose(stream);
        return out.substr(kCanonicalWaveHeaderBytes);
    }

    testsupport::TempDir dir;
};

TEST_F(Mp3ReaderTest, TheDecoderGetsTheFramesWithoutTheTags) {
    // The game's own music: 44100 Hz mono at 96 kbit/s.
    const std::string plain = Encode("game", "44100", "1", {"-m", "m", "-b", "96"});
    const std::string bytes = testsupport::ReadFile(plain);
    const Mp3Frames frames = Walk(plain);
    EXPECT_EQ(frames.offset, 0u);
    EXPECT_EQ(frames.length, bytes.size());
    const std::string samples = Decode(plain);
    EXPECT_EQ(samples.size(), frames.count * 1152 * 2);

    // The same frames between an ID3v2 tag, and an APEv2 and an ID3v1 tag.
    const std::string id3v2 = std::string("ID3\x03\0\0\0\0\0\x0c", 10) + "TIT2" + std::string(8, '\0');
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    for (const std::string& end : {ApeTag(), ApeTag() + id3v1, id3v1}) {
        testsupport::WriteFile(dir.File("tagged.mp3"), id3v2 + bytes + end);
        const Mp3Frames tagged = Walk(dir.File("tagged.mp3"));
        EXPECT_EQ(tagged.offset, id3v2.size());
        EXPECT_EQ(tagged.length, bytes.size());
        EXPECT_EQ(Decode(dir.File("tagged.mp3")), samples);
    }
}

TEST_F(Mp3ReaderTest, EachRateAndLayerDecodesToExactlyItsFramesSamples) {
    struct Made {
        std::string path;
        uint32_t rate;
        int channels;
        uint64_t samplesPerFrame;
    };
    std::vector<Made> files;
    // Layer III by lame at each MPEG rate (MPEG-2.5, 2 and 1), mono and stereo.
    const std::vector<std::pair<const char*, int>> rates = {{"8000", 1},  {"11025", 2}, {"12000", 1}, {"16000", 2},
                                                            {"22050", 1}, {"24000", 2}, {"32000", 1}, {"48000", 2}};
    for (const auto& [rate, channels] : rates) {
        const uint32_t hz = static_cast<uint32_t>(std::stoul(rate));
        files.push_back({Encode(std::string("t") + rate, rate, channels == 1 ? "1" : "2"), hz, channels,
                         hz >= 32000 ? 1152u : 576u});
    }
    // Layers I and II: MPEG-1 layer I at 256 kbit/s and layer II at 128,
    // MPEG-2 layer II at 64, mono.
    const std::vector<std::tuple<std::string, size_t, uint32_t, uint64_t>> layers = {
        {"\xFF\xFF\x80\xC0", 276, 44100, 384}, {"\xFF\xFD\x80\xC0", 417, 44100, 1152}, {"\xFF\xF5\x80\xC0", 417, 22050, 1152}};
    for (const auto& [header, bytes, rate, samples] : layers) {
        files.push_back({dir.File("layer" + std::to_string(files.size()) + ".mp3"), rate, 1, samples});
        testsupport::WriteFile(files.back().path, SilentFrames(header, bytes, 20));
    }
    for (const Made& made : files) {
        SCOPED_TRACE(made.path);
        const Mp3Frames frames = Walk(made.path);
        EXPECT_EQ(frames.rate, made.rate);
        EXPECT_EQ(frames.channels, made.channels);
        EXPECT_EQ(frames.samples, frames.count * made.samplesPerFrame);
        EXPECT_EQ(Decode(made.path).size(), frames.samples * 2 * static_cast<uint64_t>(made.channels));
    }
}

TEST_F(Mp3ReaderTest, RefusesWhatIsNoCleanRunOfFrames) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", "1"));
    const std::string stereo = testsupport::ReadFile(Encode("stereo", "44100", "2"));
    const std::string fast = testsupport::ReadFile(Encode("fast", "48000", "2"));
    const std::string layer2 = SilentFrames("\xFF\xFD\x80\xC0", 417, 2);
    std::string freeFormat = mono;
    freeFormat[2] = static_cast<char>(freeFormat[2] & 0x0F);
    std::string damagedApe = ApeTag();
    damagedApe[damagedApe.size() - 17] = '\x7F';  // the footer's size: past the start of the file
    struct Case {
        std::string bytes;
        std::string reason;
    };
    const std::string changes = "Bad MP3 file (the rate, channel count or layer changes at byte ";
    const std::vector<Case> cases = {
        {mono + stereo, changes + std::to_string(mono.size()) + ")"},
        {stereo + fast, changes + std::to_string(stereo.size()) + ")"},
        {mono + layer2, changes + std::to_string(mono.size()) + ")"},
        {mono.substr(0, mono.size() - 10), ""},  // the last frame cut short
        {mono + "trailing junk", "Bad MP3 file (no MPEG audio frame at byte " + std::to_string(mono.size()) + ")"},
        {freeFormat, "Bad MP3 file (free-format bitrate at byte 0, not a listed one)"},
        {mono + damagedApe, "Bad MP3 file (damaged APE tag)"},
        {std::string("ID3\x03\0\0\0\0\x7f\x7f", 10) + mono, "Bad MP3 file (damaged ID3 tag)"},
        {std::string("ID3\x03\0\0\0\0\x80\0", 10) + mono, "Bad MP3 file (damaged ID3 tag)"},
        {std::string("ID3\x03\0\0\0\0\0\0", 10), "Bad MP3 file (no frames)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::WriteFile(dir.File("bad.mp3"), c.bytes);
        std::string reason;
        EXPECT_EQ(OpenSoundPath(dir.File("bad.mp3"), SoundUse::kMusic, reason), nullptr);
        if (!c.reason.empty()) {
            EXPECT_EQ(reason, c.reason);
        } else {
            EXPECT_EQ(reason.rfind("Bad MP3 file (frame past the end of the file at byte ", 0), 0u) << reason;
        }
    }
}

}  // namespace
