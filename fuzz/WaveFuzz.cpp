// WAVE files: the input is a sound file named .wav, played as music and as
// a sound effect as the game plays them (fuzz/support/SoundPlayback.h). A
// file the WAVE reader takes must load and play both ways; a WAVE file it
// refuses must reach the mixer neither way. (Music is told by its content:
// MP3 frames named .wav play as MP3, checked by the MP3 target.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SoundPlayback.h"
#include "input_sound/WaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::InputStream input(data, size);
    WaveSound sound;
    std::string reason;
    const bool taken = ReadWave(input.get(), sound, reason);
    const fuzzsupport::SoundPlayed played = fuzzsupport::PlaySoundFile(data, size, "sound.wav");
    if (taken && !(played.music && played.effect)) fuzzsupport::Fail("a WAVE file the reader took did not play");
    if (!taken && played.effect) fuzzsupport::Fail("a file the WAVE reader refused played as a sound effect");
    if (!taken && played.music && IsWaveHeader(data, size)) fuzzsupport::Fail("a WAVE file the reader refused played");
    return 0;
}
