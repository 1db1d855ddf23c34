// Plays a fuzz input as the game plays its sound files: as music through the
// music command's loader, and as a sound effect through a slot, each to its
// end on an open sound device. The device mixes into SDL's disk driver
// writing to /dev/null with no delay, so a sound plays as fast as the mixer
// can mix it rather than in real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

struct SoundPlayed {
    bool music = false;   // the music loaded and played to its end
    bool effect = false;  // the sound effect loaded and played to its end
};

// Writes the input to a file named fileName in the private folder and plays
// it as music, then as a sound effect.
SoundPlayed PlaySoundFile(const uint8_t* data, size_t size, const std::string& fileName);

}  // namespace fuzzsupport
