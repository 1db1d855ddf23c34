// The reader of WAVE files, for music and sound effects alike. It walks the
// RIFF chunks itself and checks the format against what the mixer plays
// safely (input_sound/SoundFileLimits.h); what passes reaches the mixer only
// in the canonical form it builds: a RIFF header, a 16-byte PCM "fmt " chunk,
// then a "data" chunk holding the file's samples. The mixer never sees the
// file's own chunks.
//
// Accepted: "RIFF" <size> "WAVE", then chunks in any order, each padded to
// an even length; the first "fmt " chunk (at least 16 bytes, PCM, 1 or 2
// channels, 1 kHz to 384 kHz, 8 or 16 bits) and the first "data" chunk
// count, every other chunk is skipped. The data must lie within the file;
// samples past the last whole frame are left out. The RIFF size field is not
// trusted: the chunks are walked up to the end of the file.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A WAVE file's format and where its samples lie.
struct WaveSound {
    uint16_t channels = 0;
    uint32_t rate = 0;  // Hz
    uint16_t bits = 0;  // per sample: 8 or 16
    uint64_t dataOffset = 0;  // of the first sample in the file
    uint32_t dataBytes = 0;   // whole frames only, more than 0
};

// True when head (the first bytes of a file) starts "RIFF" <size> "WAVE".
bool IsWaveHeader(const unsigned char* head, size_t size);

// Walks the chunks of the WAVE file open in file. True with sound filled in
// when the file is one the mixer may see in canonical form; false with
// reason set ("Bad WAV file (<what>)") otherwise. Nothing is allocated from
// a size the file declares.
bool ReadWave(FILE* file, WaveSound& sound, std::string& reason);

// The canonical header of sound: kCanonicalWaveHeaderBytes bytes that its
// samples follow.
std::string CanonicalWaveHeader(const WaveSound& sound);

// Reads the WAVE file open in file and opens its canonical form as a stream
// (input_sound/SoundStream.h) on that same file, the caller's to close;
// sound, when given, receives the file's format. Null with reason set, and
// the file closed, when it is no WAVE file or is refused.
SDL_RWops* OpenCanonicalWave(FILE* file, std::string& reason, WaveSound* sound = nullptr);

// The same for the file at path; null with reason set also when it cannot be
// opened.
SDL_RWops* OpenCanonicalWave(const char* path, std::string& reason, WaveSound* sound = nullptr);
