// The MP3 reader and the decoder behind it: files made by lame and sox at
// test time, as the game's music is made, files ffmpeg made
// (tests/input_sound/data/README.md), and layer I frames and info frames
// made here. The decoder gets exactly the frames, without the tags around
// them or the info frame; what plays is exactly the samples that were
// encoded, sample for sample, where a LAME tag that fits the frames says
// where they lie,
// and every sample of the frames where none does; a run of frames ends at
// the first bytes that are no whole frame; what holds no frame that plays,
// or changes its format, is refused with the reason.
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

#include "LoudSpan.h"
#include "SoundFixture.h"
#include "input_sound/Mp3InfoFrame.h"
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
// measured on the first channel over its loud span (soundtest::LoudSpan:
// the encoder's silence at both ends left out): the root mean square, and
// the frequency from the first to the last rising zero crossing, each
// placed between its two samples.
struct Tone {
    double rms = 0;
    double hertz = 0;
};

Tone MeasureTone(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
    auto at = [&](size_t frame) { return static_cast<double>(samples[frame * static_cast<size_t>(channels)]); };
    const soundtest::LoudSpan span =
        soundtest::FindLoudSpan(samples.data(), samples.size() / static_cast<size_t>(channels), channels);
    const size_t from = span.first, to = span.last;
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

// The files lame makes in these tests: layer III at each MPEG rate
// (MPEG-2.5, 2 and 1), mono and stereo, at lame's own bitrate, at 128
// kbit/s and at variable bitrate. lame writes its LAME tag in each (tagged)
// but those whose frames are too short to hold one, where it writes no info
// frame at all: 8000, 12000 and 22050 Hz mono at lame's own bitrates.
struct LameFile {
    const char* rate;
    int channels;
    std::vector<std::string> options;
    bool tagged;
};

const std::vector<LameFile> kLameFiles = {
    {"8000", 1, {}, false},        {"11025", 2, {}, true},        {"12000", 1, {}, false},
    {"16000", 2, {}, true},        {"22050", 1, {}, false},       {"24000", 2, {}, true},
    {"32000", 1, {}, true},        {"48000", 2, {}, true},        {"44100", 2, {"-b", "128"}, true},
    {"22050", 1, {"-b", "128"}, true}, {"44100", 1, {"-V", "2"}, true}, {"22050", 2, {"-V", "2"}, true},
};

// A name for the file of l: its rate, channels and options.
std::string LameFileName(const LameFile& l) {
    std::string name = std::string("t") + l.rate + "-" + std::to_string(l.channels);
    for (const std::string& option : l.options) name += option;
    return name;
}

// The files ffmpeg made of the tests' sweep (tests/input_sound/data): each
// starts with ffmpeg's ID3v2 tag, then its info frame.
struct FfmpegFile {
    const char* name;
    const char* rate;
    int channels;
    uint64_t infoFrameBytes;
};

constexpr uint64_t kFfmpegId3Bytes = 45;
const std::vector<FfmpegFile> kFfmpegFiles = {
    {"ffmpeg-sweep-22050-mono", "22050", 1, 182},
    {"ffmpeg-sweep-44100-mono-96k", "44100", 1, 313},
    {"ffmpeg-sweep-44100-stereo", "44100", 2, 208},
};

std::string FfmpegFilePath(const FfmpegFile& f) {
    return std::string(GP2X_TEST_SOURCE_DIR) + "/tests/input_sound/data/" + f.name + ".mp3";
}

class Mp3ReaderTest : public testing::Test {
protected:
    // Makes 0.3 s of the tone (or of a sweep from 200 to 2000 Hz) at rate
    // Hz with channels channels as the WAVE file name.wav, and encodes it
    // with the encoder and options given (lame, or sox for layer II); the
    // MP3 file's path.
    std::string Encode(const std::string& name, const char* rate, int channels,
                       const std::vector<std::string>& options = {}, bool layer2 = false, bool sweep = false) {
        const std::string wav = dir.File(name + ".wav"), mp3 = dir.File(name + (layer2 ? ".mp2" : ".mp3"));
        soundtest::MakeTone(wav, rate, channels, "0.3", sweep ? "200-2000" : "440");
        if (layer2) {
            soundtest::Sox({wav, mp3});
        } else {
            soundtest::EncodeMp3(wav, mp3, options);
        }
        return mp3;
    }

    // Makes the sweep of f again (as the WAVE file f.name.wav) and returns
    // f's path.
    std::string Sweep(const FfmpegFile& f) {
        soundtest::MakeTone(dir.File(std::string(f.name) + ".wav"), f.rate, f.channels, "0.3", "200-2000");
        return FfmpegFilePath(f);
    }

    // The samples of the WAVE file name.wav that Encode or Sweep made.
    std::vector<int16_t> Encoded(const std::string& name) {
        const std::string wav = testsupport::ReadFile(dir.File(name + ".wav"));
        const size_t data = wav.find("data");
        if (data == std::string::npos) return {};
        std::vector<int16_t> samples((wav.size() - data - 8) / 2);
        std::memcpy(samples.data(), wav.data() + data + 8, samples.size() * 2);
        return samples;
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

// How the samples that played line up with the samples that were encoded,
// on the first channel, over at most kAlignedFrames from the middle: the
// shift, within kMaxShift samples either way, that leaves the least
// difference (0 where each plays at its place), and that difference's root
// mean square over the encoded samples' own.
constexpr long kMaxShift = 40;
constexpr long kAlignedFrames = 2048;

struct Alignment {
    long shift = 0;
    double difference = 0;
};

Alignment Align(const std::vector<int16_t>& played, const std::vector<int16_t>& encoded, int channels) {
    const long frames = static_cast<long>(std::min(played.size(), encoded.size()) / static_cast<size_t>(channels));
    const long from = std::max(kMaxShift, frames / 2 - kAlignedFrames / 2);
    const long to = std::min(frames - kMaxShift, from + kAlignedFrames);
    const auto at = [&](const std::vector<int16_t>& samples, long frame) {
        return static_cast<double>(samples[static_cast<size_t>(frame * channels)]);
    };
    double power = 0;
    for (long i = from; i < to; ++i) power += at(encoded, i) * at(encoded, i);
    Alignment best{0, -1};
    for (long shift = -kMaxShift; shift <= kMaxShift; ++shift) {
        double error = 0;
        for (long i = from; i < to; ++i) error += (at(played, i + shift) - at(encoded, i)) * (at(played, i + shift) - at(encoded, i));
        if (best.difference < 0 || error < best.difference) best = {shift, error};
    }
    best.difference = std::sqrt(best.difference / power);
    return best;
}

// The bytes of the first count frames of an MPEG-1 layer III file at 44100
// Hz, as lame writes the tests' files there: 144 bytes per kbit/s of the
// frame's bitrate per 44.1 kHz, and one more where its padding bit is set.
size_t FirstFramesBytes(const std::string& mp3, int count) {
    constexpr int kKbits[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const auto bits = static_cast<unsigned char>(mp3[at + 2]);
        at += static_cast<size_t>(144000 * kKbits[bits >> 4] / 44100 + (bits >> 1 & 1));
    }
    return at;
}

// CRC-16 with the polynomial 0x8005, bits taken lowest first, from 0: what
// the LAME tag's last two bytes hold for the frame's bytes before them.
uint16_t LameTagCrc(const std::string& bytes) {
    uint16_t crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

// The info frame of a file lame or ffmpeg wrote, and where its fields lie:
// the frame count after "Info" and its flags, the LAME tag after the four
// fields they name (120 bytes after "Info"), the delay and padding 21 bytes
// into it (12 bits each), the CRC 34 bytes into it.
struct LameInfoFrame {
    size_t frames = 0;
    size_t delayAndPadding = 0;
    size_t crc = 0;
};

LameInfoFrame FindLameInfoFrame(const std::string& mp3) {
    const size_t info = mp3.find("Info");
    EXPECT_LT(info, 100u);
    EXPECT_EQ(mp3.substr(info + 4, 4), std::string("\0\0\0\x0f", 4));
    const size_t lame = info + 120;
    return {info + 8, lame + 21, lame + 34};
}

uint32_t LoadBe32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// mp3 with its info frame's count of frames, and its LAME tag's delay and
// padding, set to those given, and the tag's CRC made to match again unless
// asked not to.
std::string WithTag(std::string mp3, uint32_t frames, uint32_t delay, uint32_t padding, bool crcMatches = true) {
    const LameInfoFrame at = FindLameInfoFrame(mp3);
    for (size_t i = 0; i < 4; ++i) mp3[at.frames + i] = static_cast<char>(frames >> (24 - 8 * i));
    mp3[at.delayAndPadding] = static_cast<char>(delay >> 4);
    mp3[at.delayAndPadding + 1] = static_cast<char>((delay & 0xF) << 4 | padding >> 8);
    mp3[at.delayAndPadding + 2] = static_cast<char>(padding & 0xFF);
    if (crcMatches) {
        const uint16_t crc = LameTagCrc(mp3.substr(0, at.crc));
        mp3[at.crc] = static_cast<char>(crc >> 8);
        mp3[at.crc + 1] = static_cast<char>(crc & 0xFF);
    }
    return mp3;
}

TEST_F(Mp3ReaderTest, TheDecoderGetsTheFramesWithoutTheTags) {
    // The game's own music: 44100 Hz mono at 96 kbit/s.
    const std::string plain = Encode("game", "44100", 1, {"-m", "m", "-b", "96"});
    const std::string bytes = testsupport::ReadFile(plain);
    const Mp3Frames frames = Walk(plain);
    // All but lame's info frame.
    EXPECT_EQ(frames.offset, FirstFramesBytes(bytes, 1));
    EXPECT_EQ(frames.offset + frames.length, bytes.size());
    const std::vector<int16_t> samples = Delivered(plain);
    EXPECT_EQ(samples.size(), Encoded("game").size());
    const Tone tone = MeasureTone(samples, 1, 44100);
    EXPECT_NEAR(tone.rms, kToneRms, 0.1 * kToneRms);
    EXPECT_NEAR(tone.hertz, kToneHertz, 0.002 * kToneHertz);

    // The same frames between one or two ID3v2 tags (with zero bytes after
    // the first, or before it), and an APEv2 and an ID3v1 tag: the same
    // samples.
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    const std::vector<std::pair<std::string, std::string>> tagged = {{kId3v2, ApeTag()},
                                                                     {kId3v2, ApeTag() + id3v1},
                                                                     {kId3v2, id3v1},
                                                                     {kId3v2 + std::string(300, '\0') + kId3v2, id3v1},
                                                                     {std::string(300, '\0') + kId3v2, ""}};
    for (const auto& [start, end] : tagged) {
        testsupport::WriteFile(dir.File("tagged.mp3"), start + bytes + end);
        const Mp3Frames walked = Walk(dir.File("tagged.mp3"));
        EXPECT_EQ(walked.offset, start.size() + frames.offset);
        EXPECT_EQ(walked.length, frames.length);
        EXPECT_TRUE(Delivered(dir.File("tagged.mp3")) == samples);
    }
}

// Where lame wrote an info frame with its LAME tag (kLameFiles), exactly as
// many samples play as were encoded (EachSampleEncodedPlaysAtItsPlace: each
// at its place); elsewhere every sample of the frames plays.
TEST_F(Mp3ReaderTest, EachRateAndLayerPlaysExactlyTheSamplesEncoded) {
    enum class Plays { kEncoded, kEveryFrame, kSilentFrames };
    struct Made {
        std::string name;
        std::string path;
        uint32_t rate;
        int channels;
        uint64_t samplesPerFrame;
        Plays plays;
    };
    std::vector<Made> files;
    for (const LameFile& l : kLameFiles) {
        const uint32_t hz = static_cast<uint32_t>(std::stoul(l.rate));
        const std::string name = LameFileName(l);
        files.push_back({name, Encode(name, l.rate, l.channels, l.options), hz, l.channels, hz >= 32000 ? 1152u : 576u,
                         l.tagged ? Plays::kEncoded : Plays::kEveryFrame});
    }
    // Layer II by sox: MPEG-1 at 44100 Hz and MPEG-2 at 22050 Hz, mono.
    files.push_back({"l2-44100", Encode("l2-44100", "44100", 1, {}, true), 44100, 1, 1152, Plays::kEveryFrame});
    files.push_back({"l2-22050", Encode("l2-22050", "22050", 1, {}, true), 22050, 1, 1152, Plays::kEveryFrame});
    // Layer I: silent MPEG-1 frames at 256 kbit/s, mono.
    files.push_back({"layer1", dir.File("layer1.mp3"), 44100, 1, 384, Plays::kSilentFrames});
    testsupport::WriteFile(files.back().path, SilentFrames("\xFF\xFF\x80\xC0", 276, 20));
    for (const Made& made : files) {
        SCOPED_TRACE(made.path);
        const Mp3Frames frames = Walk(made.path);
        EXPECT_EQ(frames.rate, made.rate);
        EXPECT_EQ(frames.channels, made.channels);
        EXPECT_EQ(frames.samples, frames.count * made.samplesPerFrame);
        const std::vector<int16_t> samples = Delivered(made.path);
        EXPECT_TRUE(Streamed(made.path) == AsBytes(samples));
        if (made.plays == Plays::kEncoded) {
            EXPECT_EQ(samples.size(), Encoded(made.name).size());
        } else {
            EXPECT_EQ(samples.size(), frames.samples * static_cast<uint64_t>(made.channels));
        }
        if (made.plays != Plays::kSilentFrames) {
            const Tone tone = MeasureTone(samples, made.channels, made.rate);
            EXPECT_NEAR(tone.rms, kToneRms, 0.1 * kToneRms);
            EXPECT_NEAR(tone.hertz, kToneHertz, 0.002 * kToneHertz);
        }
    }
}

// Each sample encoded plays at its place: a sweep from 200 to 2000 Hz (no
// shift of it looks like another), encoded by lame in each of kLameFiles
// that it tags (MPEG-2.5, 2 and 1, mono and stereo, constant and variable
// bitrate) and by ffmpeg (kFfmpegFiles), plays exactly the encoded sweep
// but for the coding error (a constant bitrate plays it at 0.95 of its
// level, 5% to 5.5% of its root mean square left over; lame's variable
// bitrate leaves under 0.2%). A sample too early or too late leaves 9% to
// 19%, and the least is then at that shift; the bound of 10% holds for the
// shift found, against a misplacement beyond the shifts tried.
TEST_F(Mp3ReaderTest, EachSampleEncodedPlaysAtItsPlace) {
    struct Made {
        std::string name;
        std::string path;
        int channels;
    };
    std::vector<Made> files;
    for (const LameFile& l : kLameFiles) {
        if (!l.tagged) continue;
        const std::string name = LameFileName(l);
        files.push_back({name, Encode(name, l.rate, l.channels, l.options, false, true), l.channels});
    }
    for (const FfmpegFile& f : kFfmpegFiles) files.push_back({f.name, Sweep(f), f.channels});
    for (const Made& made : files) {
        SCOPED_TRACE(made.name);
        const std::vector<int16_t> encoded = Encoded(made.name);
        const std::vector<int16_t> samples = Delivered(made.path);
        EXPECT_EQ(samples.size(), encoded.size());
        const Alignment alignment = Align(samples, encoded, made.channels);
        EXPECT_EQ(alignment.shift, 0);
        EXPECT_LT(alignment.difference, 0.1);
    }
}

// The LAME tag of lame's 0.3 s at 44100 Hz mono (13230 samples encoded in
// the frames after the info frame, 1152 samples each) is followed where it
// fits the frames, changed or not, and the file plays exactly the samples
// the reader says: the encoder's delay left out with the decoder's 529, the
// padding only where the last frame the tag counts is the file's last. So
// is the LAME tag in ffmpeg's files (its CRC over ffmpeg's range; in lame's
// too at 44100 Hz stereo), which record the same delay and padding as
// lame's, unless the CRC matches neither range.
TEST_F(Mp3ReaderTest, TheLameTagIsFollowedWhereItFitsTheFrames) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", 1));
    const uint32_t counted = LoadBe32(mono, FindLameInfoFrame(mono).frames);
    const uint64_t samples = uint64_t{counted} * 1152;
    const size_t info = FirstFramesBytes(mono, 1);
    // The info frame and the first three frames after it.
    const std::string four = mono.substr(0, FirstFramesBytes(mono, 4));
    struct Case {
        std::string what;
        std::string bytes;
        uint64_t offset;  // of the frames after the info frame
        uint64_t skip;
        uint64_t played;
    };
    std::vector<Case> cases = {
        {"as lame wrote it", mono, info, 576 + 529, 13230},
        {"cut short in its last frame", mono.substr(0, mono.size() - 10), info, 576 + 529, samples - 1152 - 576 - 529},
        {"with another file's frames joined on", mono + mono.substr(info), info, 576 + 529, 2 * samples - 576 - 529},
        {"with a padding shorter than the decoder's delay", WithTag(mono, counted, 576, 100), info, 576 + 529,
         samples - 576 - 529},
        {"with the largest delay and padding, which fit", WithTag(mono, counted, 4095, 4095), info, 4095 + 529,
         samples - 4095 - 4095},
        {"with a delay past its frames", WithTag(four, 3, 4095, 0), info, 0, 3 * 1152},
        {"with a padding that leaves no sample", WithTag(four, 3, 576, 4095), info, 0, 3 * 1152},
        {"with a CRC that does not match", WithTag(mono, counted, 0, 1170, false), info, 0, samples},
    };
    for (const FfmpegFile& f : kFfmpegFiles) {
        const std::string bytes = testsupport::ReadFile(FfmpegFilePath(f));
        const uint32_t frames = LoadBe32(bytes, FindLameInfoFrame(bytes).frames);
        const uint64_t perFrame = std::string(f.rate) == "44100" ? 1152 : 576;
        const uint64_t offset = kFfmpegId3Bytes + f.infoFrameBytes;
        cases.push_back({f.name, bytes, offset, 576 + 529, std::stoul(f.rate) * 3 / 10});
        cases.push_back({std::string(f.name) + " with a CRC that matches neither range",
                         WithTag(bytes, frames, 576, 0, false), offset, 0, frames * perFrame});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(dir.File("tagged.mp3"), c.bytes);
        const Mp3Frames frames = Walk(dir.File("tagged.mp3"));
        EXPECT_EQ(frames.offset, c.offset);
        EXPECT_EQ(frames.skip, c.skip);
        EXPECT_EQ(frames.played, c.played);
        EXPECT_EQ(Delivered(dir.File("tagged.mp3")).size(), c.played * static_cast<uint64_t>(frames.channels));
    }
}

// An info frame as lame lays it out after the frame header and sideInfo
// bytes of side information, bytes long: "Info" with all four fields (10
// frames), then a LAME tag with the delay and padding given and its CRC
// over the range given, zero bytes after it.
enum class CrcRange { kLame, kFfmpeg, kNeither };

std::string InfoFrame(const std::string& header, size_t sideInfo, size_t bytes, uint32_t delay, uint32_t padding,
                      CrcRange range) {
    std::string frame = header + std::string(sideInfo, '\0') + "Info" + std::string("\0\0\0\x0f\0\0\0\x0a", 8);
    frame += std::string("\0\0\x10\0", 4);
    for (int i = 0; i < 100; ++i) frame += static_cast<char>(i * 255 / 100);
    frame += std::string("\0\0\0\x39", 4);
    const size_t lame = frame.size();
    frame += "LAME3.100" + std::string(27, '\0');
    frame[lame + 21] = static_cast<char>(delay >> 4);
    frame[lame + 22] = static_cast<char>((delay & 0xF) << 4 | padding >> 8);
    frame[lame + 23] = static_cast<char>(padding & 0xFF);
    frame.resize(bytes, '\0');
    // ffmpeg's range: the first 190 bytes, the CRC's as 0, zero bytes past
    // the frame's end.
    std::string first = frame.substr(0, 190);
    first.resize(190, '\0');
    if (lame + 34 < 190) first[lame + 34] = '\0';
    if (lame + 35 < 190) first[lame + 35] = '\0';
    const uint16_t lameCrc = LameTagCrc(frame.substr(0, lame + 34)), ffmpegCrc = LameTagCrc(first);
    uint16_t crc = range == CrcRange::kLame ? lameCrc : ffmpegCrc;
    if (range == CrcRange::kNeither) {
        while (crc == lameCrc || crc == ffmpegCrc) ++crc;
    }
    frame[lame + 34] = static_cast<char>(crc >> 8);
    frame[lame + 35] = static_cast<char>(crc & 0xFF);
    return frame;
}

// A LAME tag is read where its CRC matches lame's range or ffmpeg's
// (Mp3InfoFrame.h), only from the bytes of the frame given: each frame here
// lies in memory before other bytes, which would make a tag read past the
// frame's end match, or one of ffmpeg's range (which takes zero bytes past
// a short frame's end) not match.
TEST_F(Mp3ReaderTest, ALameTagIsReadWhereItsCrcMatchesOnlyFromTheFramesBytes) {
    const std::string mono1 = "\xFF\xFB\x50\xC4", mono2 = "\xFF\xF3\x70\xC4";
    // An MPEG-1 mono frame of 208 bytes (its first kMp3InfoFrameBytes are
    // read), whose LAME tag ends 177 bytes in, and an MPEG-2 mono frame of
    // 182 bytes, whose LAME tag ends 169 bytes in.
    struct Case {
        const char* what;
        std::string bytes;  // in memory from the frame on
        size_t frameBytes;  // given to the reader
        size_t sideInfo;
        bool tag;
    };
    const std::string junk(64, '\xA5');
    const auto mpeg1 = [&](CrcRange range) { return InfoFrame(mono1, 17, 208, 576, 1170, range); };
    const auto mpeg2 = [&](CrcRange range) { return InfoFrame(mono2, 9, 182, 576, 873, range); };
    const std::vector<Case> cases = {
        {"lame's range", mpeg1(CrcRange::kLame) + junk, kMp3InfoFrameBytes, 17, true},
        {"ffmpeg's range", mpeg1(CrcRange::kFfmpeg) + junk, kMp3InfoFrameBytes, 17, true},
        {"neither range", mpeg1(CrcRange::kNeither) + junk, kMp3InfoFrameBytes, 17, false},
        {"ffmpeg's range past a short frame's end", mpeg2(CrcRange::kFfmpeg) + junk, 182, 9, true},
        {"lame's range in a short frame", mpeg2(CrcRange::kLame) + junk, 182, 9, true},
        // The frame's bytes end one byte before its LAME tag's, which lies
        // whole in memory after them.
        {"a tag past the frame's end", mpeg1(CrcRange::kLame), 176, 17, false},
        {"a tag past the frame's end, ffmpeg's range", mpeg2(CrcRange::kFfmpeg), 168, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        Mp3InfoFrame info;
        EXPECT_TRUE(ReadMp3InfoFrame(bytes.data(), c.frameBytes, c.sideInfo, info));
        EXPECT_TRUE(info.counted);
        EXPECT_EQ(info.frames, 10u);
        EXPECT_EQ(info.lameTag, c.tag);
        EXPECT_EQ(info.delay, c.tag ? 576u : 0u);
        EXPECT_EQ(info.padding, c.tag ? (c.sideInfo == 17 ? 1170u : 873u) : 0u);
    }
}

TEST_F(Mp3ReaderTest, TheFramesEndAtTheFirstBytesThatAreNoWholeFrame) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", 1));
    const std::string stereo = testsupport::ReadFile(Encode("stereo", "44100", 2));
    testsupport::WriteFile(dir.File("mono.mp3"), mono);
    const Mp3Frames whole = Walk(dir.File("mono.mp3"));
    std::string damagedApe = ApeTag();
    damagedApe[damagedApe.size() - 17] = '\x7F';  // the footer's size: past the start of the file
    std::string freeFormat = mono.substr(0, 4);
    freeFormat[2] = static_cast<char>(freeFormat[2] & 0x0F);
    // The most leading bytes passed over: zero bytes up to the limit, which
    // counts each tag's 10-byte header too (65,536 zero bytes with no tag,
    // 65,526 with one, 65,516 with two).
    const std::string mostZeros(kMp3MaxLeadingBytes, '\0');
    const std::string mostLeading = kId3v2 + std::string(kMp3MaxLeadingBytes - 10, '\0');
    const std::string mostWithTwoTags = kId3v2 + std::string(kMp3MaxLeadingBytes - 20, '\0') + kId3v2;
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t before;  // bytes before mono
        uint64_t count;   // of the frames of mono that play
    };
    const std::vector<Case> cases = {
        {"the last frame cut short", mono.substr(0, mono.size() - 10), 0, whole.count - 1},
        {"a frame header cut short", mono + mono.substr(0, 3), 0, whole.count},
        {"text", mono + "trailing junk", 0, whole.count},
        {"a damaged APE tag", mono + damagedApe, 0, whole.count},
        {"a free-format header", mono + freeFormat + std::string(400, 'x'), 0, whole.count},
        {"a cut frame of another format", mono + stereo.substr(0, 100), 0, whole.count},
        {"junk between frames", mono + "junk" + mono, 0, whole.count},
        {"the most zero bytes passed over", mostZeros + mono, mostZeros.size(), whole.count},
        {"the most leading bytes passed over", mostLeading + mono, mostLeading.size(), whole.count},
        {"the most leading bytes passed over, with two tags", mostWithTwoTags + mono, mostWithTwoTags.size(),
         whole.count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(dir.File("played.mp3"), c.bytes);
        const Mp3Frames frames = Walk(dir.File("played.mp3"));
        EXPECT_EQ(frames.offset, c.before + whole.offset);
        EXPECT_EQ(frames.count, c.count);
        EXPECT_LE(frames.offset + frames.length, c.bytes.size());
        if (c.count == whole.count) {
            EXPECT_EQ(frames.length, whole.length);
        }
    }
}

TEST_F(Mp3ReaderTest, RefusesWhatHoldsNoFrameThatPlaysOrChangesItsFormat) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", 1));
    const std::string stereo = testsupport::ReadFile(Encode("stereo", "44100", 2));
    const std::string fast = testsupport::ReadFile(Encode("fast", "48000", 2));
    const std::string layer2 = SilentFrames("\xFF\xFD\x80\xC0", 417, 2);
    std::string freeFormat = mono;
    freeFormat[2] = static_cast<char>(freeFormat[2] & 0x0F);
    struct Case {
        std::string bytes;
        std::string reason;
    };
    const std::string changes = "Bad MP3 file (the rate, channel count or layer changes at byte ";
    const std::string damagedTag = "Bad MP3 file (damaged ID3 tag at byte ";
    const std::string tooMuchLeading =
        "Bad MP3 file (no MPEG audio frame within 64 KB of zero bytes and ID3 tag headers at its start)";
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
        // lame's info frame alone holds no sound.
        {kId3v2 + mono.substr(0, FirstFramesBytes(mono, 1)), "Bad MP3 file (no frames after the info frame at byte 22)"},
        // One zero byte more than the limit lets pass, with no tag, one or
        // two.
        {std::string(kMp3MaxLeadingBytes + 1, '\0') + mono, tooMuchLeading},
        {kId3v2 + std::string(kMp3MaxLeadingBytes - 9, '\0') + mono, tooMuchLeading},
        {kId3v2 + std::string(kMp3MaxLeadingBytes - 19, '\0') + kId3v2 + mono, tooMuchLeading},
        // Zero bytes alone past the limit.
        {std::string(kMp3MaxLeadingBytes + 1, '\0'), tooMuchLeading},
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
