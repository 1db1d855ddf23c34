// MP3 files: the input is a sound file named .mp3, played as music and as a
// sound effect as the game plays them (fuzz/support/SoundPlayback.h). A file
// whose music stream opens (input_sound/SoundFile.h: the MP3 reader takes it
// and the decoder opens it, at the sound device's format) must load and play
// as music to its end; a file refused there must not reach the mixer; no MP3
// file plays as a sound effect.
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SoundPlayback.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundFile.h"
#include "input_sound/WaveReader.h"

namespace {

// Whether the stream the music command plays the input from opens.
bool MusicStreamOpens(const uint8_t* data, size_t size) {
    if (size == 0) return false;
    // A stream of its own over the input: the opened sound takes it over.
    FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (input == nullptr) fuzzsupport::Fail("no stream over the input");
    std::string reason;
    SDL_RWops* stream =
        OpenSoundFile(input, SoundUse::kMusic, StreamFormat{kSoundDeviceRate, kSoundDeviceChannels}, reason);
    if (stream == nullptr) return false;
    SDL_RWclose(stream);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool opens = MusicStreamOpens(data, size);
    const fuzzsupport::SoundPlayed played = fuzzsupport::PlaySoundFile(data, size, "music.mp3");
    if (IsWaveHeader(data, size)) return 0;  // played as WAVE, whatever the name says
    if (opens != played.music) fuzzsupport::Fail(opens ? "an MP3 file whose stream opens did not play" : "an MP3 file refused played");
    if (played.effect) fuzzsupport::Fail("an MP3 file played as a sound effect");
    return 0;
}
