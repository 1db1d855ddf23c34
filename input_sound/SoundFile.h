// Opens a sound file as the stream the mixer plays it from
// (input_sound/SoundStream.h), at the sound device's rate. What the file is
// comes from its content, not its name: a WAVE file through
// input_sound/WaveReader.h, an MP3 file through input_sound/Mp3Reader.h and
// libmpg123. One open file is sniffed, checked and streamed, so the mixer
// plays the very bytes the reader checked.
#pragma once

#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "input_sound/SoundStream.h"

// What the sound is for: music plays WAVE and MP3 files, streamed; a sound
// effect only WAVE files, held whole by the mixer (kMaxEffectDeviceBytes).
enum class SoundUse { kMusic, kEffect };

// Takes the open file and returns its stream in the open sound device's
// format (DeviceStreamFormat), the caller's to close. Null with the file
// closed and reason set when the file is refused: the line to print, "Bad
// WAV file (...)", "Bad MP3 file (...)", "Unrecognized music format (...)"
// or, for a sound effect in which an MPEG audio frame was found
// (StartsWithMp3Frame in input_sound/Mp3Reader.h), "Unsupported sound
// effect format (...)".
SDL_RWops* OpenSoundFile(FILE* file, SoundUse use, std::string& reason);
// The same in the format given for the device's, for a caller that has no
// device open (a benchmark, a fuzz target's own check).
SDL_RWops* OpenSoundFile(FILE* file, SoundUse use, const StreamFormat& device, std::string& reason);
