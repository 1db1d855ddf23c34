// Sound effects and music with the dummy audio driver: the device set-up,
// sound ids, chunk volumes, channels, and the music state.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <cmath>
#include <cstdio>

#include "SoundFixture.h"
#include "core/StringValue.h"
#include "input_sound/MovieCommands.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"
#include "input_sound/SoundSlot.h"

namespace {

using soundtest::SoundFile;
using soundtest::SoundTest;

// The volume of the sound in slot; -1, and a failure, when the slot holds
// none (the mixer must not be asked about a null sound).
int ChunkVolume(int slot) {
    Mix_Chunk* sample = g_soundSlots[slot].sample;
    EXPECT_NE(sample, nullptr) << "slot " << slot << " holds no sound";
    // Mix_VolumeChunk with -1 reads the chunk's volume without changing it.
    return sample != nullptr ? Mix_VolumeChunk(sample, -1) : -1;
}

TEST_F(SoundTest, DeviceOpensTheMixerAsSet) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the audio device was opened, so 1 means it was opened
    // once.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(format, AUDIO_S16);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(Mix_AllocateChannels(-1), 8);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    // Music starts at 64, half of MIX_MAX_VOLUME (128), while channels start at full volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
}

TEST_F(SoundTest, SoundIdsAreChannelPlus256TimesTheSlot) {
    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 3, 0);
    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 127, 0);
    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 0, 0);
    ASSERT_NE(g_soundSlots[3].sample, nullptr);

    // 3.7 truncates to slot 3, so the id falls in 3 × 256 = 768 up to 775, one value for each of
    // the 8 channels.
    double id = PlaySoundEffect(3.7, 0, 1);
    EXPECT_GE(id, 768);
    EXPECT_LT(id, 768 + 8);
    EXPECT_EQ(ChunkVolume(3), 128);
    EXPECT_EQ(IsSoundPlaying(id), 1.0);

    // 200 clamps to the top slot, 127 × 256 = 32512; below, -5 clamps to slot 0.
    id = PlaySoundEffect(200, 0.5, 1);  // slot 127
    EXPECT_GE(id, 32512);
    EXPECT_LT(id, 32512 + 8);
    id = PlaySoundEffect(-5, -3, 1);  // slot 0
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 8);
    // SoundSlotIndex clamps to 0..127 and takes NaN as 0.
    EXPECT_EQ(SoundSlotIndex(128), 127);
    EXPECT_EQ(SoundSlotIndex(-0.9), 0);
    EXPECT_EQ(SoundSlotIndex(NAN), 0);
}

TEST_F(SoundTest, VolumeIsAPercentOfFull) {
    LoadSoundEffectFile(SoundFile("beep.wav").c_str(), 1, 0);
    ASSERT_NE(g_soundSlots[1].sample, nullptr);
    // The expected values fit a whole percent of 128, truncated: 0.999 gives 99 × 128 / 100 =
    // 126.7, so 126 rather than 127; 0.01 gives 1.28, so 1. Values above 1 clamp to 128, and
    // negative values or NaN give 0.
    const std::pair<double, int> table[] = {{1, 128}, {0.5, 64}, {2, 128}, {-1, 0}, {0.999, 126}, {0.01, 1}, {NAN, 0}};
    for (auto [volume, chunk] : table) {
        PlaySoundEffect(1, 0, volume);
        EXPECT_EQ(ChunkVolume(1), chunk) << volume;
        StopAllSounds();
    }
}

TEST_F(SoundTest, NothingPlaysFromAnEmptySlotOrWithoutAFreeChannel) {
    EXPECT_EQ(PlaySoundEffect(5, 0, 1), -1);
    // Files that cannot be opened or read leave the slot empty.
    LoadSoundEffectFile(SoundFile("beep.wav").c_str(), 5, 0);
    ASSERT_NE(g_soundSlots[5].sample, nullptr);
    // A failed load empties a slot that already held a sound.
    LoadSoundEffectFile(SoundFile("missing.wav").c_str(), 5, 0);
    EXPECT_EQ(g_soundSlots[5].sample, nullptr);
    LoadSoundEffectFile(SoundFile("junk.wav").c_str(), 5, 0);
    EXPECT_EQ(g_soundSlots[5].sample, nullptr);
    EXPECT_EQ(PlaySoundEffect(5, 0, 1), -1);

    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 2, 0);
    // The three-second sound outlasts the loop, so the 8 plays hold all 8 channels and the ninth
    // finds none.
    for (int i = 0; i < 8; ++i) EXPECT_GE(PlaySoundEffect(2, 0, 1), 512) << i;
    EXPECT_LT(PlaySoundEffect(2, 0, 1), 0);
}

TEST_F(SoundTest, IsSoundPlayingAsksTheChannel) {
    EXPECT_EQ(IsSoundPlaying(-1), 0.0);
    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 1, 0);
    LoadSoundEffectFile(SoundFile("long.wav").c_str(), 9, 0);
    double first = PlaySoundEffect(1, 0, 1);
    ASSERT_GE(first, 256);
    EXPECT_EQ(IsSoundPlaying(first), 1.0);
    StopAllSounds();
    EXPECT_EQ(IsSoundPlaying(first), 0.0);
    // Another sound takes the same channel: the first id reads as playing.
    double second = PlaySoundEffect(9, 0, 1);
    // id & 255 is the channel, and IsSoundPlaying looks only at that channel, not at which sound
    // holds it.
    EXPECT_EQ(static_cast<int>(second) & 255, static_cast<int>(first) & 255);
    EXPECT_EQ(IsSoundPlaying(first), 1.0);
}

TEST_F(SoundTest, MusicVolumeIsSetOnlyWhenItChanges) {
    // -1 means no volume has been set yet, so the first SetMusicVolume call applies.
    EXPECT_EQ(g_lastMusicVolume, -1.0);
    SetMusicVolume(0.5);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    // A change made directly in the mixer is not seen: the next 0.5 matches the last value and is
    // skipped, leaving 37.
    Mix_VolumeMusic(37);
    SetMusicVolume(0.5);
    EXPECT_EQ(Mix_VolumeMusic(-1), 37);
    // 0.25 differs from the last value, so it is set: 0.25 × 128 = 32.
    SetMusicVolume(0.25);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

TEST_F(SoundTest, MusicLoopsAndStops) {
    // Starts from no music, so the checks below see the volume that PlayMusicFile sets.
    ReleaseCurrentMusic();
    PlayMusicFile(SoundFile("tune.mp3").c_str());
    ASSERT_NE(g_currentMusic, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Playing music sets the volume to 1, which reaches the mixer as 128.
    EXPECT_EQ(g_lastMusicVolume, 1.0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // The last volume is already 1: nothing is set.
    Mix_VolumeMusic(37);
    SetMusicVolume(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 37);

    // Starting music anew frees the old one first.
    ReleaseCurrentMusic();
    EXPECT_EQ(g_currentMusic, nullptr);
    // Releasing also forgets the last volume, so the next SetMusicVolume is applied whatever its
    // value.
    EXPECT_EQ(g_lastMusicVolume, -1.0);
    PlayMusicFile(SoundFile("tune.wav").c_str());
    EXPECT_NE(g_currentMusic, nullptr);

    StopMusic();
    EXPECT_EQ(g_currentMusic, nullptr);
    EXPECT_EQ(g_lastMusicVolume, -1.0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, MusicThatCannotBeLoadedIsReportedAndStillSetsTheVolume) {
    // A null path, a file that is not a sound, a WAVE without a format chunk and one without data
    // each fail to load.
    for (const char* found : {static_cast<const char*>(nullptr), "junk.wav", "no-format.wav", "no-data.wav"}) {
        ReleaseCurrentMusic();
        std::string path = found ? SoundFile(found) : std::string();
        testing::internal::CaptureStdout();
        PlayMusicFile(found ? path.c_str() : nullptr);
        // Flushes so that text still in stdout's buffer is captured before it is read back.
        std::fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("PLAYMUSIC:\n", 0), 0u) << out;
        // The report is exactly two lines, beginning with the PLAYMUSIC: line.
        EXPECT_EQ(testsupport::Lines(out).size(), 2u) << out;
        EXPECT_EQ(g_currentMusic, nullptr);
        EXPECT_EQ(g_lastMusicVolume, 1.0);
        EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    }
}

TEST(MusicPath, IsOneStringForTheWholeRun) {
    MusicPath() = "zik/1.mp3";
    // Same address on each call: MusicPath hands out one object, so the assignment above is what
    // later calls read.
    EXPECT_EQ(&MusicPath(), &MusicPath());
    EXPECT_STREQ(MusicPath().CStr(), "zik/1.mp3");
}

TEST(MovieCommands, OnlyPrintTheNotice) {
    testing::internal::CaptureStdout();
    PLAYMOVIE("intro.avi");
    LOOPMOVIE("intro.avi");
    // Each of the three calls prints the notice once; ReportMovieUnsupported also returns 0.
    EXPECT_EQ(ReportMovieUnsupported(), 0.0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PLAYMOVIE + LOOPMOVIE only on Win32\nPLAYMOVIE + LOOPMOVIE only on Win32\n"
              "PLAYMOVIE + LOOPMOVIE only on Win32\n");
}

}  // namespace
