// Sound files the mixer crashed on or wrote past its buffers for, valid ones
// that were refused, and imperfect ones, made at test time, through the
// music command and the sound-effect load: each damaged one is refused with
// its failure line before the mixer sees it; a sound one (with chunks the
// mixer mishandled, at a rate its MP3 decoder overran, in the extensible
// WAVE format or with an APEv2 tag) plays from the stream our readers
// build; an imperfect one (cut short, with bytes that are no frames after
// its MP3 frames or zero bytes and tags before them) plays what is whole of
// it; and the program goes on playing sound.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "LoudSpan.h"
#include "SoundFixture.h"
#include "core/Services.h"
#include "core/StringValue.h"
#include "files/PathResolver.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"
#include "input_sound/SoundFileCommands.h"
#include "input_sound/SoundFileLimits.h"
#include "input_sound/SoundSlot.h"
#include "support/TestSupport.h"

namespace {

std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A chunk with the length given (its body's own length by default), padded
// to an even length.
std::string Chunk(const std::string& tag, const std::string& body, int64_t length = -1) {
    std::string out = tag + Le32(length < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(length)) + body;
    if (body.size() % 2) out += '\0';
    return out;
}

std::string Riff(const std::vector<std::string>& chunks) {
    std::string body = "WAVE";
    for (const std::string& c : chunks) body += c;
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Format(uint32_t channels, uint32_t rate, uint32_t bits = 16) {
    const uint32_t frame = channels * bits / 8;
    return Chunk("fmt ", Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * frame) + Le16(frame) + Le16(bits));
}

const std::string kSamples(400, '\x10');
const std::string kData = Chunk("data", kSamples);

std::string RandomBytes(size_t n) {
    std::mt19937 random(24);
    std::string out;
    for (size_t i = 0; i < n; ++i) out += static_cast<char>(random() & 0xFF);
    out[0] = 'x';  // not the start of an MP3 frame or tag
    return out;
}

// The extensible form of a format chunk, with the PCM sub-format.
std::string ExtensibleFormat(uint32_t channels, uint32_t rate) {
    const uint32_t frame = channels * 2;
    return Chunk("fmt ", Le16(0xFFFE) + Le16(channels) + Le32(rate) + Le32(rate * frame) + Le16(frame) + Le16(16) +
                             Le16(22) + Le16(16) + Le32(3) + Le16(1) + std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14));
}

// The imperfect files are made from a tone of this length at 22050 Hz mono,
// as WAVE and as MP3 (lame, 64 kbit/s); each must play at least this share
// of it.
constexpr double kToneSeconds = 2.0;
constexpr double kShareThatPlays = 0.95;

// What a file does as a sound effect: the same as music (a WAVE file),
// refused as an MP3 file (an MPEG audio frame is found), or refused as no
// WAVE file (any other bytes).
enum class AsEffect { kAsMusic, kAnMp3File, kNoWaveHeader };

struct DamagedSound {
    const char* name;
    std::string bytes;
    const char* reason;  // in the failure line as music; null: the file is sound and plays
    AsEffect effect;
    bool tone = false;   // made from the tone: plays at least kShareThatPlays of it
};

// An ID3v2 tag of the given major version (3 or 4) holding a title, with a
// footer when asked (as a tag appended at the end of a file has one).
std::string Id3v2(char version, bool footer) {
    const std::string text = std::string(1, '\3') + "a title";
    const std::string frame = "TIT2" + std::string("\0\0\0", 3) + static_cast<char>(text.size()) + std::string(2, '\0') + text;
    const std::string size = std::string("\0\0\0", 3) + static_cast<char>(frame.size());
    const std::string flags(1, footer ? '\x10' : '\0');
    return "ID3" + std::string(1, version) + '\0' + flags + size + frame + (footer ? "3DI" + std::string(1, version) + '\0' + flags + size : "");
}

// A Lyrics3 v2 block: its fields, their size in six digits, the end mark.
std::string Lyrics3v2() {
    const std::string fields = "LYRICSBEGIN" + std::string("IND00002") + "10" + "LYR00011" + "Hello world";
    char size[8];
    std::snprintf(size, sizeof size, "%06zu", fields.size());
    return fields + size + "LYRICS200";
}

class DamagedSoundTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        g_generalResolver = new PathResolver;
        g_musicResolver = new PathResolver;
    }
    void TearDown() override {
        delete g_musicResolver;
        g_musicResolver = nullptr;
        delete g_generalResolver;
        g_generalResolver = nullptr;
        SoundTest::TearDown();
    }
    // seconds of a 440 Hz tone at half of full scale, at rate Hz, mono, as
    // lame encodes it with the options given; the WAVE file's bytes in wav.
    std::string Mp3(const char* rate, const char* seconds = "0.5", const std::vector<std::string>& options = {},
                    std::string* wav = nullptr) {
        const std::string wavPath = dir.File("tone.wav"), mp3 = dir.File("tone.mp3");
        soundtest::MakeTone(wavPath, rate, 1, seconds);
        soundtest::EncodeMp3(wavPath, mp3, options);
        if (wav) *wav = testsupport::ReadFile(wavPath);
        return testsupport::ReadFile(mp3);
    }

    testsupport::TempDir dir;
};

std::string Captured() {
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST_F(DamagedSoundTest, EachPlaysWhatIsWholeOfItOrIsRefusedWithItsFailureLineAndSoundGoesOn) {
    std::string wav;
    const std::string mp3 = Mp3("22050", "2", {"-b", "64"}, &wav);
    const std::string id3 = Id3v2('3', false);
    using enum AsEffect;
    std::vector<DamagedSound> sounds = {
        // A chunk the mixer's own walk freed twice: the canonical form leaves
        // it out, and the sound plays.
        {"junk-first.wav", Riff({Chunk("junk", "padding"), Format(2, 44100), kData}), nullptr, kAsMusic},
        {"JUNK-first.wav", Riff({Chunk("JUNK", std::string(28, '\0')), Chunk("PAD ", "x"), Format(1, 22050), kData}), nullptr, kAsMusic},
        {"endless-data.wav", Riff({Format(2, 44100), Chunk("data", kSamples, 0xFFFFFFFF)}), nullptr, kAsMusic},
        {"256-channels.wav", Riff({Format(256, 44100, 8), kData}), "Bad WAV file (256 channels, not 1 or 2)", kAsMusic},
        {"512-channels.wav", Riff({Format(512, 44100, 8), kData}), "Bad WAV file (512 channels, not 1 or 2)", kAsMusic},
        {"rate-0.wav", Riff({Format(2, 0), kData}), "Bad WAV file (rate of 0 Hz, not 1000 to 384000 Hz)", kAsMusic},
        {"rate-2G.wav", Riff({Format(2, 0x80000000), kData}), "Bad WAV file (rate of 2147483648 Hz, not 1000 to 384000 Hz)", kAsMusic},
        {"rate-100M.wav", Riff({Format(2, 100000000), kData}), "Bad WAV file (rate of 100000000 Hz, not 1000 to 384000 Hz)", kAsMusic},
        {"rate-80.wav", Riff({Format(1, 80), kData}), "Bad WAV file (rate of 80 Hz, not 1000 to 384000 Hz)", kAsMusic},
        {"short-format.wav", Riff({Chunk("fmt ", Le16(1) + Le16(2) + Le16(0)), kData}),
         "Bad WAV file (format chunk of 6 bytes)", kAsMusic},
        {"noise.mp3", RandomBytes(4000), "Unrecognized music format (only WAV and MP3 files are played)", kNoWaveHeader},
        // Once the mixer's MP3 decoder wrote past its frame buffer on these.
        {"8kHz.mp3", Mp3("8000"), nullptr, kAnMp3File},
        // Valid files that were refused.
        {"extensible-pcm.wav", Riff({ExtensibleFormat(2, 48000), kData}), nullptr, kAsMusic},
        {"ape-tagged.mp3", Mp3("44100") + soundtest::ApeTag(), nullptr, kAnMp3File},
        // 12.2 MB at 1 kHz, 8-bit mono: 2.15 GB at 44100 Hz, 16-bit stereo.
        {"huge-at-device-rate.wav", Riff({Format(1, 1000, 8), Chunk("data", std::string(12200000, '\x80'))}),
         "Bad WAV file (2 GB or more at the sound device's rate)", kAsMusic},
        // Imperfect files: what is whole of them plays.
        {"tone.wav", wav, nullptr, kAsMusic, true},
        {"tone.mp3", mp3, nullptr, kAnMp3File, true},
        {"download-stopped.mp3", mp3.substr(0, mp3.size() - 100), nullptr, kAnMp3File, true},
        {"zeros-after.mp3", mp3 + std::string(4096, '\0'), nullptr, kAnMp3File, true},
        {"text-after.mp3", mp3 + "Ripped by somebody, enjoy\n", nullptr, kAnMp3File, true},
        {"lyrics3-id3v1-after.mp3", mp3 + Lyrics3v2() + "TAG" + std::string(125, 'x'), nullptr, kAnMp3File, true},
        {"id3v24-appended.mp3", mp3 + Id3v2('4', true), nullptr, kAnMp3File, true},
        {"unknown-tag-after.mp3", mp3 + "XTAG" + RandomBytes(300), nullptr, kAnMp3File, true},
        {"id3-zeros-first.mp3", id3 + std::string(1024, '\0') + mp3, nullptr, kAnMp3File, true},
        {"two-id3-first.mp3", id3 + id3 + mp3, nullptr, kAnMp3File, true},
        {"1K-zeros-first.mp3", std::string(1024, '\0') + mp3, nullptr, kAnMp3File, true},
        {"30K-zeros-first.mp3", std::string(30 << 10, '\0') + mp3, nullptr, kAnMp3File, true},
        {"64K-zeros-first.mp3", std::string(kMp3MaxLeadingBytes, '\0') + mp3, nullptr, kAnMp3File, true},
        {"zeros-before-id3.mp3", std::string(1024, '\0') + id3 + mp3, nullptr, kAnMp3File, true},
        // Zero bytes past the limit of what is passed over, with a tag first
        // or not, or alone: the limit is the reason as music; as an effect,
        // with no frame found, they are no WAVE file, as fewer zero bytes
        // alone are.
        {"64K-and-1-zeros-first.mp3", std::string(kMp3MaxLeadingBytes + 1, '\0') + mp3,
         "Bad MP3 file (no MPEG audio frame within 64 KB of zero bytes and ID3 tag headers at its start)", kNoWaveHeader},
        {"id3-64K-zeros.mp3", id3 + std::string(kMp3MaxLeadingBytes, '\0') + mp3,
         "Bad MP3 file (no MPEG audio frame within 64 KB of zero bytes and ID3 tag headers at its start)", kNoWaveHeader},
        {"64K-and-1-zeros.wav", std::string(kMp3MaxLeadingBytes + 1, '\0'),
         "Bad MP3 file (no MPEG audio frame within 64 KB of zero bytes and ID3 tag headers at its start)", kNoWaveHeader},
        {"60000-zeros.wav", std::string(60000, '\0'), "Unrecognized music format (only WAV and MP3 files are played)",
         kNoWaveHeader},
        // What starts like MP3 but holds no frame: a tag with text after it,
        // a frame sync whose header is no MPEG audio frame.
        {"id3-then-text.mp3", id3 + "not a frame", "Bad MP3 file (no MPEG audio frame at byte 28)", kNoWaveHeader},
        {"sync-then-noise.mp3", "\xFF\xFF\xFF\xFF" + RandomBytes(1000), "Bad MP3 file (no MPEG audio frame at byte 0)",
         kNoWaveHeader},
        {"recording-stopped.wav", wav.substr(0, wav.size() - 1000), nullptr, kAsMusic, true},
        {"recording-stopped-mid-sample.wav", wav.substr(0, wav.size() - 1001), nullptr, kAsMusic, true},
    };
    for (const DamagedSound& sound : sounds) {
        SCOPED_TRACE(sound.name);
        const std::string path = dir.File(sound.name);
        testsupport::WriteFile(path, sound.bytes);

        testing::internal::CaptureStdout();
        PLAYMUSIC(StringValue(path.c_str()));
        std::string out = Captured();
        if (sound.reason) {
            EXPECT_EQ(out, std::string("PLAYMUSIC:\n") + sound.reason + "\n");
            EXPECT_EQ(g_currentMusic, nullptr);
        } else {
            EXPECT_EQ(out, "");
            EXPECT_EQ(Mix_PlayingMusic(), 1);
        }
        StopMusic();
        if (sound.tone) {
            std::string reason;
            SDL_RWops* stream = soundtest::OpenSoundPath(path, SoundUse::kMusic, reason);
            EXPECT_NE(stream, nullptr) << reason;
            const std::string played = stream ? soundtest::ReadAll(stream).substr(kCanonicalWaveHeaderBytes) : "";
            if (stream) SDL_RWclose(stream);
            // The stream and the effect are 16-bit stereo at the device's 44100 Hz.
            EXPECT_GE(soundtest::LoudSeconds(played.data(), played.size() / 4, 2, 44100), kShareThatPlays * kToneSeconds);
        }

        const char* effectReason =
            sound.effect == kAsMusic ? sound.reason
            : sound.effect == kAnMp3File
                ? "Unsupported sound effect format (an MP3 file: sound effects are WAV files, MP3 files play as music)"
                : "Bad WAV file (no RIFF WAVE header)";
        testing::internal::CaptureStdout();
        LoadSoundEffect(StringValue(path.c_str()), 7, 0);
        out = Captured();
        if (effectReason) {
            EXPECT_EQ(out, "sound: failed to decode file: " + path + " (" + effectReason + ")\n");
            EXPECT_EQ(g_soundSlots[7].sample, nullptr);
            EXPECT_EQ(PlaySoundEffect(7, 0, 1), -1);
        } else {
            EXPECT_EQ(out, "");
            EXPECT_GE(PlaySoundEffect(7, 0, 1), 7 * 256);
            const Mix_Chunk* effect = g_soundSlots[7].sample;
            if (sound.tone && effect) {
                EXPECT_GE(soundtest::LoudSeconds(effect->abuf, effect->alen / 4, 2, 44100), kShareThatPlays * kToneSeconds);
            }
        }
    }

    // Sound still plays.
    testing::internal::CaptureStdout();
    LoadSoundEffect(StringValue(soundtest::SoundFile("beep.wav").c_str()), 3, 0);
    PLAYMUSIC(StringValue(soundtest::SoundFile("tune.mp3").c_str()));
    EXPECT_EQ(Captured(), "");
    EXPECT_GE(PlaySoundEffect(3, 0, 1), 3 * 256);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// An effect is held whole at the device's format: one that would take more
// than the mixer can size is refused as an effect, and still streams as
// music. 600 KB at 1 kHz, 8-bit mono: ten minutes, about 100 MB at 44.1 kHz
// 16-bit stereo.
TEST_F(DamagedSoundTest, AnEffectTooLongToHoldIsRefusedButPlaysAsMusic) {
    const std::string path = dir.File("long-low.wav");
    testsupport::WriteFile(path, Riff({Format(1, 1000, 8), Chunk("data", std::string(600000, '\x80'))}));

    testing::internal::CaptureStdout();
    LoadSoundEffect(StringValue(path.c_str()), 9, 0);
    EXPECT_EQ(Captured(), "sound: failed to decode file: " + path +
                              " (Bad WAV file (too long for a sound effect: 600 s, at most 190 s))\n");
    EXPECT_EQ(g_soundSlots[9].sample, nullptr);

    testing::internal::CaptureStdout();
    PLAYMUSIC(StringValue(path.c_str()));
    EXPECT_EQ(Captured(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    StopMusic();
}

}  // namespace
