// MP3 files: the input is a sound file named .mp3, played as music and as a
// sound effect as the game plays them (fuzz/support/SoundPlayback.h). A file
// the MP3 reader takes and the decoder opens must load and play as music to
// its end; a file either refuses must not reach the mixer; no MP3 file plays
// as a sound effect.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SoundPlayback.h"
#include "input_sound/Mp3Reader.h"
#include "input_sound/Mp3Samples.h"
#include "input_sound/WaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool taken = false;
    if (IsMp3Header(data, size)) {
        // A stream of its own over the input: the decoder takes it over.
        FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (input == nullptr) fuzzsupport::Fail("no stream over the input");
        Mp3Frames frames;
        std::string reason;
        if (ReadMp3(input, frames, reason)) {
            taken = OpenMp3Samples(input, frames, reason) != nullptr;
        } else {
            std::fclose(input);
        }
    }
    const fuzzsupport::SoundPlayed played = fuzzsupport::PlaySoundFile(data, size, "music.mp3");
    if (IsWaveHeader(data, size)) return 0;  // played as WAVE, whatever the name says
    if (taken != played.music) fuzzsupport::Fail(taken ? "an MP3 file the reader took did not play" : "an MP3 file the reader refused played");
    if (played.effect) fuzzsupport::Fail("an MP3 file played as a sound effect");
    return 0;
}
