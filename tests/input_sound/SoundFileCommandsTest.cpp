// The sound commands that take a file name, through the path resolvers, with
// files whose names differ in case from the names asked for.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <string>

#include "SoundFixture.h"
#include "core/Services.h"
#include "core/StringValue.h"
#include "files/PathResolver.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"
#include "input_sound/SoundFileCommands.h"
#include "input_sound/SoundSlot.h"
#include "support/TestSupport.h"

namespace {

// Flushes stdout before taking the capture so that buffered output from the commands lands in the
// captured text. Each CaptureStdout in these tests is paired with one call to this.
std::string Captured() {
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Each test gets fresh path resolvers and a temp dir with three sound files copied in under names
// whose case differs from the names the tests ask for.
class SoundFileCommandsTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The resolvers are made after the base SetUp and deleted before the base TearDown. They
        // are set back to null so that no later code sees a freed resolver.
        g_generalResolver = new PathResolver;
        g_musicResolver = new PathResolver;
        Copy("beep.wav", "Beep.WAV");
        Copy("tune.mp3", "Tune.MP3");
        Copy("junk.wav", "Junk.WAV");
    }
    void TearDown() override {
        delete g_musicResolver;
        g_musicResolver = nullptr;
        delete g_generalResolver;
        g_generalResolver = nullptr;
        SoundTest::TearDown();
    }
    // Reads the named sound from the shared sound files and writes it into this test's temp dir
    // under the new name.
    void Copy(const std::string& from, const std::string& to) {
        testsupport::WriteFile(dir.File(to), testsupport::ReadFile(soundtest::SoundFile(from)));
    }

    testsupport::TempDir dir;
};

TEST_F(SoundFileCommandsTest, LoadSoundEffectFindsTheFileWhateverItsCase) {
    StringValue name(dir.File("beep.wav").c_str());
    testing::internal::CaptureStdout();
    // Slot 3.9 fills slot 3 here, and the name asked for in lower case finds Beep.WAV.
    LoadSoundEffect(name, 3.9, 1);
    Captured();
    ASSERT_NE(g_soundSlots[3].sample, nullptr);
    EXPECT_STREQ(name.CStr(), dir.File("beep.wav").c_str());  // the caller's name is left alone
    double id = PlaySoundEffect(3, 0, 1);
    EXPECT_GE(id, 768);

    // Slot numbers are clamped.
    testing::internal::CaptureStdout();
    // A slot of 500 ends up in slot 127, the slot the test checks.
    LoadSoundEffect(StringValue(dir.File("BEEP.wav").c_str()), 500, 0);
    Captured();
    EXPECT_NE(g_soundSlots[127].sample, nullptr);
}

TEST_F(SoundFileCommandsTest, LoadSoundEffectOfAMissingFileEmptiesTheSlot) {
    testing::internal::CaptureStdout();
    LoadSoundEffect(StringValue(dir.File("Beep.WAV").c_str()), 4, 0);
    ASSERT_NE(g_soundSlots[4].sample, nullptr);
    // A name that doesn't resolve empties a slot that was filled. Playing that slot then gives -1.
    LoadSoundEffect(StringValue(dir.File("missing.wav").c_str()), 4, 0);
    std::string out = Captured();
    EXPECT_EQ(g_soundSlots[4].sample, nullptr);
    EXPECT_EQ(PlaySoundEffect(4, 0, 1), -1);
    // Reported by the resolver only.
    EXPECT_NE(out.find("can't open"), std::string::npos) << out;

    // An empty name and one too long for any path do the same.
    testing::internal::CaptureStdout();
    LoadSoundEffect(StringValue(dir.File("Beep.WAV").c_str()), 4, 0);
    // An empty name and a name of 3000 characters are each loaded over a filled slot, so the
    // emptying is seen each time.
    LoadSoundEffect(StringValue(""), 4, 0);
    EXPECT_EQ(g_soundSlots[4].sample, nullptr);
    LoadSoundEffect(StringValue(dir.File("Beep.WAV").c_str()), 4, 0);
    LoadSoundEffect(StringValue(std::string(3000, 'a').c_str()), 4, 0);
    Captured();
    EXPECT_EQ(g_soundSlots[4].sample, nullptr);
}

// A file that is there but holds no sound the mixer reads is logged once,
// with the mixer's reason.
TEST_F(SoundFileCommandsTest, LoadSoundEffectOfAFileThatHoldsNoSoundIsLoggedOnce) {
    // The file is written as Noise.WAV but is asked for as noise.wav. It is loaded into two slots,
    // yet one log line is expected.
    testsupport::WriteFile(dir.File("Noise.WAV"), "no sound in here");
    testing::internal::CaptureStdout();
    LoadSoundEffect(StringValue(dir.File("noise.wav").c_str()), 4, 0);
    LoadSoundEffect(StringValue(dir.File("noise.wav").c_str()), 5, 0);
    std::string out = Captured();
    EXPECT_EQ(g_soundSlots[4].sample, nullptr);
    const std::string line = "sound: failed to decode file: " + dir.File("Noise.WAV") + " (";
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << out;
    // The newline must come more than one character after the opening parenthesis, so some reason
    // text follows it.
    EXPECT_GT(out.find('\n', at), at + line.size() + 1) << "a reason: " << out;
    // Searching again from just past the first match must find no second copy of the line.
    EXPECT_EQ(out.find(line, at + 1), std::string::npos) << out;
}

TEST_F(SoundFileCommandsTest, PlayMusicFindsTheFileWhateverItsCaseAndLoops) {
    std::string name = dir.File("tune.mp3");
    testing::internal::CaptureStdout();
    // On success nothing mentioning PLAYMUSIC is printed. A volume of 1.0 shows up in the mixer as
    // 128.
    PLAYMUSIC(StringValue(name.c_str()));
    std::string out = Captured();
    ASSERT_NE(g_currentMusic, nullptr) << out;
    EXPECT_EQ(out.find("PLAYMUSIC"), std::string::npos) << out;
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(g_lastMusicVolume, 1.0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    EXPECT_STREQ(MusicPath().CStr(), name.c_str());
    EXPECT_EQ(MusicPath().Length(), name.size());

    // The music path itself may be asked for again.
    testing::internal::CaptureStdout();
    // The argument is the stored music path itself. The test checks that the path is still intact
    // and the music still plays.
    PLAYMUSIC(MusicPath());
    Captured();
    EXPECT_NE(g_currentMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_STREQ(MusicPath().CStr(), name.c_str());
}

TEST_F(SoundFileCommandsTest, PlayMusicOfANameThatDoesNotResolveStopsTheMusicSilently) {
    testing::internal::CaptureStdout();
    // TUNE.mp3 resolves to Tune.MP3, so music starts before the failing call.
    PLAYMUSIC(StringValue(dir.File("TUNE.mp3").c_str()));
    ASSERT_NE(g_currentMusic, nullptr);
    // A name that doesn't resolve stops the music and sets the last volume to -1.0, with no
    // PLAYMUSIC output.
    PLAYMUSIC(StringValue(dir.File("none.mp3").c_str()));
    std::string out = Captured();
    EXPECT_EQ(g_currentMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(g_lastMusicVolume, -1.0);
    EXPECT_EQ(out.find("PLAYMUSIC"), std::string::npos) << out;
    // The name stays as the resolver left it: here as it was asked for.
    EXPECT_STREQ(MusicPath().CStr(), dir.File("none.mp3").c_str());
}

TEST_F(SoundFileCommandsTest, PlayMusicOfAFileThatDoesNotLoadIsReportedAndSetsTheVolume) {
    testing::internal::CaptureStdout();
    // junk.wav resolves to Junk.WAV, but the mixer can't load it. The failure is printed under
    // PLAYMUSIC, and the volume is still set to 1.0.
    PLAYMUSIC(StringValue(dir.File("junk.wav").c_str()));
    std::string out = Captured();
    EXPECT_EQ(g_currentMusic, nullptr);
    EXPECT_NE(out.find("PLAYMUSIC:\n"), std::string::npos) << out;
    EXPECT_EQ(g_lastMusicVolume, 1.0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
}

}  // namespace
