/*
 * Writes the input to a file in the private folder, then opens a sound device on SDL's disk driver
 * and plays that file first through the music loader and then through a sound slot, waiting for
 * each to finish. A flag in SoundPlayed is set only when its path loaded and played. The
 * environment must be set before the SoundDevice is built.
 */
#include "fuzz/support/SoundPlayback.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "fuzz/support/FuzzSupport.h"
#include "input_sound/Music.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundSlot.h"

namespace fuzzsupport {

namespace {

// Polls playing every 200 microseconds until it returns false.
template <typename Playing>
void WaitWhile(Playing playing) {
    while (playing()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace

SoundPlayed PlaySoundFile(const uint8_t* data, size_t size, const std::string& fileName) {
    Initialise();
    const std::string path = PrivateFolder() + "/" + fileName;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) Fail("no file for the sound");
    if (size > 0 && std::fwrite(data, 1, size, file) != size) Fail("writing the sound failed");
    std::fclose(file);

    // These must be set before the SoundDevice below opens, so the mixer writes to /dev/null with
    // no delay.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    SoundDevice device;
    // Mix_QuerySpec returns 0 when the mixer is not open.
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) Fail("the sound device did not open");
    SoundPlayed played;

    // Any earlier music is released first, so g_currentMusic can only come from this file.
    ReleaseCurrentMusic();
    PlayMusicFile(path.c_str());
    if (g_currentMusic) {
        // The music command loops for ever; played once here, to its end.
        Mix_PlayMusic(g_currentMusic, 1);
        WaitWhile([] { return Mix_PlayingMusic() != 0; });
        played.music = true;
    }
    StopMusic();

    {
        // The slot is destroyed at the end of this block, while the device is still open.
        SoundSlot slot;
        slot.Load(nullptr, path.c_str(), 0);
        if (slot.sample) {
            const int channel = slot.Play(0, 100);
            // A sample that loaded but found no channel counts as a failed check.
            if (channel < 0) Fail("a loaded sound effect did not play");
            WaitWhile([&] { return slot.IsPlaying(channel) != 0; });
            played.effect = true;
        }
    }
    return played;
}

}  // namespace fuzzsupport
