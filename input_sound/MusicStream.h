// The stream the mixer plays a music file from, chosen by what the file
// holds rather than by its name: a WAVE file in the canonical form of
// input_sound/WaveReader.h, an MP3 file as the frames input_sound/Mp3Reader.h
// checked. Any other file is refused: no other kind of music reaches the
// mixer.
#pragma once

#include <SDL/SDL_mixer.h>

#include <string>

struct MusicStream {
    SDL_RWops* stream = nullptr;  // the caller's to close, after the music made from it is freed
    Mix_MusicType type = MUS_NONE;
};

// Opens the music file at path. On refusal the stream is null and reason
// holds the line to print ("Bad WAV file (...)", "Bad MP3 file (...)",
// "Unrecognized music format (...)", "Couldn't open '<path>'").
MusicStream OpenMusicStream(const char* path, std::string& reason);
