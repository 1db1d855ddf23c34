// The MP3 reader: files made by lame at test time, as the game's music is
// made. The mixer gets exactly the frames, without the tags around them;
// files whose frames the mixer's decoder cannot convert safely are refused.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "input_sound/Mp3Reader.h"
#include "support/TestSupport.h"

namespace {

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

    std::string Open(const std::string& path, std::string& reason) {
        SDL_RWops* stream = OpenCheckedMp3(path.c_str(), reason);
        if (!stream) return {};
        std::string out;
        char buffer[1000];
        for (int n; (n = SDL_RWread(stream, buffer, 1, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        SDL_RWclose(stream);
        return out;
    }

    testsupport::TempDir dir;
};

TEST_F(Mp3ReaderTest, TheMixerGetsTheFramesWithoutTheTags) {
    // The game's own music: 44100 Hz mono at 96 kbit/s.
    const std::string plain = Encode("game", "44100", "1", {"-m", "m", "-b", "96"});
    std::string reason;
    const std::string bytes = testsupport::ReadFile(plain);
    EXPECT_EQ(Open(plain, reason), bytes) << reason;

    // The same frames between an ID3v2 and an ID3v1 tag.
    const std::string id3v2 = std::string("ID3\x03\0\0\0\0\0\x0c", 10) + "TIT2" + std::string(8, '\0');
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    testsupport::WriteFile(dir.File("tagged.mp3"), id3v2 + bytes + id3v1);
    EXPECT_EQ(Open(dir.File("tagged.mp3"), reason), bytes) << reason;

    for (const char* rate : {"16000", "22050", "32000", "48000"}) {
        for (const char* channels : {"1", "2"}) {
            SCOPED_TRACE(std::string(rate) + " Hz, " + channels + " channels");
            const std::string path = Encode(std::string("t") + rate + channels, rate, channels);
            EXPECT_EQ(Open(path, reason), testsupport::ReadFile(path)) << reason;
        }
    }
}

TEST_F(Mp3ReaderTest, RefusesFramesTheDecoderCannotConvertSafely) {
    const std::string mono = testsupport::ReadFile(Encode("mono", "44100", "1"));
    const std::string stereo = testsupport::ReadFile(Encode("stereo", "44100", "2"));
    const std::string fast = testsupport::ReadFile(Encode("fast", "48000", "2"));
    struct Case {
        std::string bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {testsupport::ReadFile(Encode("low", "8000", "1")), "Bad MP3 file (no MPEG-1 or MPEG-2 layer III frame at byte 0)"},
        {testsupport::ReadFile(Encode("low2", "11025", "2")), "Bad MP3 file (no MPEG-1 or MPEG-2 layer III frame at byte 0)"},
        {mono + stereo, "Bad MP3 file (the format changes at byte " + std::to_string(mono.size()) + ")"},
        {stereo + fast, "Bad MP3 file (the format changes at byte " + std::to_string(stereo.size()) + ")"},
        {mono.substr(0, mono.size() - 10), ""},  // the last frame cut short
        {mono + "trailing junk", "Bad MP3 file (no MPEG-1 or MPEG-2 layer III frame at byte " + std::to_string(mono.size()) + ")"},
        {std::string("ID3\x03\0\0\0\0\x7f\x7f", 10) + mono, "Bad MP3 file (damaged ID3 tag)"},
        {std::string("ID3\x03\0\0\0\0\x80\0", 10) + mono, "Bad MP3 file (damaged ID3 tag)"},
        {std::string("ID3\x03\0\0\0\0\0\0", 10), "Bad MP3 file (no frames)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::WriteFile(dir.File("bad.mp3"), c.bytes);
        std::string reason;
        EXPECT_EQ(OpenCheckedMp3(dir.File("bad.mp3").c_str(), reason), nullptr);
        if (!c.reason.empty()) {
            EXPECT_EQ(reason, c.reason);
        } else {
            EXPECT_EQ(reason.rfind("Bad MP3 file (frame past the end of the file at byte ", 0), 0u) << reason;
        }
    }
}

}  // namespace
