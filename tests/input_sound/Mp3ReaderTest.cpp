// The MP3 reader and the decoder behind it: files made by lame and sox at
// test time, as the game's music is made, and layer I frames made here. The
// decoder gets exactly the frames, without the tags around them, and gives
// exactly their samples, the tone they were made from; a run of frames ends
// at the first bytes that are no whole frame; what holds no frame that
// plays, or changes its format, is refused with the reason.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "input_sound/Mp3Reader.h"
#include "input_sound/Mp3Samples.h"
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

const std::string kId3v2 = std::string("ID3\x03\0\0\0\0\0\x0c", 10) + "TIT2" + std::string(8, '\0');

// The level and pitch of a tone in 16-bit samples of channels channels,
// measured on the first channel from its first sample louder than a quarter
// of full scale to its last (the encoder's silence at both ends left out):
// the root mean square, and the frequency from the first to the last rising
// zero crossing, each placed between its two samples.
struct Tone {
    double rms = 0;
    double hertz = 0;
};

Tone MeasureTone(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
    auto at = [&](size_t frame) { return static_cast<double>(samples[frame * static_cast<size_t>(channels)]); };
    auto loud = [&](size_t frame) { return std::fabs(at(frame)) > 8192; };
    size_t from = 0, to = samples.size() / static_cast<size_t>(channels);
    while (from < to && !loud(from)) ++from;
    while (to > from && !loud(to - 1)) --to;
    if (to <= from + 1) return {};
    double power = 0, firstCrossing = -1, lastCrossing = -1;
    int crossings = 0;
    for (size_t i = from; i < to; ++i) {
        power += at(i) * at(i);
        if (i > from && at(i - 1) < 0 && at(i) >= 0) {
            const double crossing = static_cast<double>(i - 1) + at(i - 1) / (at(i - 1) - at(i));
            if (firstCrossing < 0) firstCrossing = crossing;
            lastCrossing = crossing;
            ++crossings;
        }
    }
    Tone tone;
    tone.rms = std::sqrt(power / static_cast<double>(to - from));
    if (crossings > 1) tone.hertz = (crossings - 1) * rate / (lastCrossing - firstCrossing);
    return tone;
}

// The sox tone: 440 Hz at half of full scale.
constexpr double kToneHertz = 440;
constexpr double kToneRms = 0.5 * 32768 / M_SQRT2;

class Mp3ReaderTest : public testing::Test {
protected:
    // Makes 0.3 s of the tone at rate Hz with channels channels as a WAVE
    // file, and encodes it with the encoder and options given (lame, or sox
    // for layer II); the MP3 file's path.
    std::string Encode(const std::string& name, const char* rate, const char* channels,
                       const std::vector<std::string>& options = {}, bool layer2 = false) {
        const std::string wav = dir.File(name + ".wav"), mp3 = dir.File(name + (layer2 ? ".mp2" : ".mp3"));
        soundtest::Sox({"-n", "-r", rate, "-c", channels, "-b", "16", wav, "synth", "0.3", "sine", "440", "vol", "0.5"});
        if (layer2) {
            soundtest::Sox({wav, mp3});
            return mp3;
        }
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

    // Every sample the decoder gives for the file at path, up to twice as
    // many as its frames hold.
    std::vector<int16_t> Delivered(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        Mp3Frames frames;
        std::string reason;
        if (!file || !ReadMp3(file, frames, reason)) {
            ADD_FAILURE() << "refused: " << reason;
            if (file) std::fclose(file);
            return {};
        }
        const std::unique_ptr<SampleSource> source = OpenMp3Samples(file, frames, reason);
        if (!source) {
            ADD_FAILURE() << reason;
            return {};
        }
        const size_t channels = static_cast<size_t>(source->channels());
        const size_t room = 2 * source->frames();
        std::vector<int16_t> out(room * channels);
        size_t done = 0;
        for (size_t got; done < room && (got = source->Read(out.data() + done * channels, std::min<size_t>(1000, room - done))) > 0;)
            done += got;
        out.resize(done * channels);
        return out;
    }

    // The samples of the stream the mixer reads for the file at path, at its
    // own rate (no sound device is open), without the header.
    std::string Streamed(const std::string& path) {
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

std::string AsBytes(const std::vector<int16_t>& samples) {
    std::string out(samples.size() * 2, '\0');
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

TEST_F(Mp3ReaderTest, TheDecoderGetsTheFramesWithoutTheTags) {
    // The game's own music: 44100 Hz mono at 96 kbit/s.
    const std::string plain = Encode("game", "44100", "1", {"-m", "m", "-b", "96"});
    const std::string bytes = testsupport::ReadFile(plain);
    const Mp3Frames frames = Walk(plain);
    EXPECT_EQ(frames.offset, 0u);
    EXPECT_EQ(frames.length, bytes.size());
    const std::vector<int16_t> samples = Delivered(plain);
    EXPECT_EQ(samples.size(), frames.count * 1152);
    const Tone tone = MeasureTone(samples, 1, 44100);
    EXPECT_NEAR(tone.rms, kToneRms, 0.1 * kToneRms);
    EXPECT_NEAR(tone.hertz, kToneHertz, 0.002 * kToneHertz);

    // The same frames between one or two ID3v2 tags (with zero bytes after
    // the first), and an APEv2 and an ID3v1 tag: the same samples.
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    const std::vector<std::pair<std::string, std::string>> tagged = {
        {kId3v2, ApeTag()}, {kId3v2, ApeTag() + id3v1}, {kId3v2, id3v1}, {kId3v2 + std::string(300, '\0') + kId3v2, id3v1}};
    for (const auto& [start, end] : tagged) {
        testsupport::WriteFile(dir.File("tagged.mp3"), start + bytes + end);
        const Mp3Frames walked = Walk(dir.File("tagged.mp3"));
        EXPECT_EQ(walked.offset, start.size());
        EXPECT_EQ(walked.length, bytes.size());
        EXPECT_TRUE(Delivered(dir.File("tagged.mp3")) == samples);
    }
}

TEST_F(Mp3ReaderTest, EachRateAndLayerDecodesToExactlyItsFramesSamples) {
    struct Made {
        std::string path;
        uint32_t rate;
        int channels;
        uint64_t samplesPerFrame;
        bool tone;  // false: silent frames
    };
    std::vector<Made> files;
    // Layer III by lame at each MPEG rate (MPEG-2.5, 2 and 1), mono and stereo.
    const std::vector<std::pair<const char*, int>> rates = {{"8000", 1},  {"11025", 2}, {"12000", 1}, {"16000", 2},
                                                            {"22050", 1}, {"24000", 2}, {"32000", 1}, {"48000", 2}};
    for (const auto& [rate, channels] : rates) {
        const uint32_t hz = static_cast<uint32_t>(std::stoul(rate));
        files.push_back({Encode(std::string("t") + rate, rate, channels == 1 ? "1" : "2"), hz, channels,
                         hz >= 32000 ? 1152u : 576u, true});
    }
    // Layer II by sox: MPEG-1 at 44100 Hz and MPEG-2 at 22050 Hz, mono.
    files.push_back({Encode("l2-44100", "44100", "1", {}, true), 44100, 1, 1152, true});
    files.push_back({Encode("l2-22050", "22050", "1", {}, true), 22050, 1, 1152, true});
    // Layer I: silent MPEG-1 frames at 256 kbit/s, mono.
    files.push_back({dir.File("layer1.mp3"), 44100, 1, 384, false});
    testsupport::WriteFile(files.back().path, SilentFrames("\xFF\xFF\x80\xC0", 276, 20));
    for (const Made& made : files) {
        SCOPED_TRACE(made.path);
        const Mp3Frames frames = Walk(made.path);
        EXPECT_EQ(frames.rate, made.rate);
        EXPECT_EQ(frames.channels, made.channels);
        EXPECT_EQ(frames.samples, frames.count * made.samplesPerFrame);
        const std::vector<int16_t> samples = Delivered(made.path);
        EXPECT_EQ(samples.size(), frames.samples * static_cast<uint64_t>(made.channels));
        EXPECT_TRUE(Streamed(made.path) == AsBytes(samples));
        if (made.tone) {
            const Tone tone = MeasureTone(samples, made.channels, made.rate);
            EXPECT_NEAR(tone.rms, kToneRms, 0.1 * kToneRms);
            EXPECT_NEAR(tone.hertz, kToneHertz, 0.002 * kToneHertz);
        }
    }
}

TEST_F(Mp3ReaderTest, TheFramesEndAtTheFirstBytesThatAreNoWholeFrame) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", "1"));
    const std::string stereo = testsupport::ReadFile(Encode("stereo", "44100", "2"));
    testsupport::WriteFile(dir.File("mono.mp3"), mono);
    const Mp3Frames whole = Walk(dir.File("mono.mp3"));
    std::string damagedApe = ApeTag();
    damagedApe[damagedApe.size() - 17] = '\x7F';  // the footer's size: past the start of the file
    std::string freeFormat = mono.substr(0, 4);
    freeFormat[2] = static_cast<char>(freeFormat[2] & 0x0F);
    // What passes over the most leading bytes: the tag's 10-byte header,
    // then zero bytes up to the limit.
    const std::string mostLeading = kId3v2 + std::string(kMp3MaxLeadingBytes - 10, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t offset;
        uint64_t count;  // of the frames of mono that play
    };
    const std::vector<Case> cases = {
        {"the last frame cut short", mono.substr(0, mono.size() - 10), 0, whole.count - 1},
        {"a frame header cut short", mono + mono.substr(0, 3), 0, whole.count},
        {"text", mono + "trailing junk", 0, whole.count},
        {"a damaged APE tag", mono + damagedApe, 0, whole.count},
        {"a free-format header", mono + freeFormat + std::string(400, 'x'), 0, whole.count},
        {"a cut frame of another format", mono + stereo.substr(0, 100), 0, whole.count},
        {"junk between frames", mono + "junk" + mono, 0, whole.count},
        {"the most leading bytes passed over", mostLeading + mono, mostLeading.size(), whole.count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(dir.File("played.mp3"), c.bytes);
        const Mp3Frames frames = Walk(dir.File("played.mp3"));
        EXPECT_EQ(frames.offset, c.offset);
        EXPECT_EQ(frames.count, c.count);
        EXPECT_LE(frames.offset + frames.length, c.bytes.size());
        if (c.count == whole.count) {
            EXPECT_EQ(frames.length, mono.size());
        }
    }
}

TEST_F(Mp3ReaderTest, RefusesWhatHoldsNoFrameThatPlaysOrChangesItsFormat) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", "1"));
    const std::string stereo = testsupport::ReadFile(Encode("stereo", "44100", "2"));
    const std::string fast = testsupport::ReadFile(Encode("fast", "48000", "2"));
    const std::string layer2 = SilentFrames("\xFF\xFD\x80\xC0", 417, 2);
    std::string freeFormat = mono;
    freeFormat[2] = static_cast<char>(freeFormat[2] & 0x0F);
    struct Case {
        std::string bytes;
        std::string reason;
    };
    const std::string changes = "Bad MP3 file (the rate, channel count or layer changes at byte ";
    const std::string damagedTag = "Bad MP3 file (damaged ID3 tag at byte ";
    const std::vector<Case> cases = {
        {mono + stereo, changes + std::to_string(mono.size()) + ")"},
        {stereo + fast, changes + std::to_string(stereo.size()) + ")"},
        {mono + layer2, changes + std::to_string(mono.size()) + ")"},
        {freeFormat, "Bad MP3 file (free-format bitrate at byte 0, not a listed one)"},
        {mono.substr(0, 100), "Bad MP3 file (frame past the end of the file at byte 0)"},
        {kId3v2 + "no frame here", "Bad MP3 file (no MPEG audio frame at byte 22)"},
        {std::string("ID3\x03\0\0\0\0\x7f\x7f", 10) + mono, damagedTag + "0)"},
        {std::string("ID3\x03\0\0\0\0\x80\0", 10) + mono, damagedTag + "0)"},
        {kId3v2 + std::string("ID3\x03\0\0\0\0\x7f\x7f", 10) + mono, damagedTag + "22)"},
        {std::string("ID3\x03\0\0\0\0\0\0", 10), "Bad MP3 file (no frames)"},
        {kId3v2 + std::string(100, '\0'), "Bad MP3 file (no frames)"},
        // One zero byte more than the limit lets pass.
        {kId3v2 + std::string(kMp3MaxLeadingBytes - 9, '\0') + mono,
         "Bad MP3 file (no MPEG audio frame within 64 KB of zero bytes and ID3 tag headers at its start)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::WriteFile(dir.File("bad.mp3"), c.bytes);
        std::string reason;
        EXPECT_EQ(OpenSoundPath(dir.File("bad.mp3"), SoundUse::kMusic, reason), nullptr);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
