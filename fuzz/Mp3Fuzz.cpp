// MP3 files: the input is a sound file named .mp3, played as music and as a
// sound effect as the game plays them (fuzz/support/SoundPlayback.h). A file
// the MP3 reader takes must load and play as music; a file it refuses must
// not reach the mixer; no MP3 file plays as a sound effect.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SoundPlayback.h"
#include "input_sound/Mp3Reader.h"
#include "input_sound/WaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::InputStream input(data, size);
    Mp3Frames frames;
    std::string reason;
    const bool taken = IsMp3Header(data, size) && ReadMp3(input.get(), frames, reason);
    const fuzzsupport::SoundPlayed played = fuzzsupport::PlaySoundFile(data, size, "music.mp3");
    if (IsWaveHeader(data, size)) return 0;  // played as WAVE, whatever the name says
    if (taken != played.music) fuzzsupport::Fail(taken ? "an MP3 file the reader took did not play" : "an MP3 file the reader refused played");
    if (played.effect) fuzzsupport::Fail("an MP3 file played as a sound effect");
    return 0;
}
