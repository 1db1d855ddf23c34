// The reader of WAVE files, for music and sound effects alike. It walks the
// RIFF chunks itself and checks the format (input_sound/SoundFileLimits.h);
// what passes reaches the mixer only as the samples input_sound/WaveSamples.h
// reads from the data it found, never as the file's own chunks.
//
// Accepted: "RIFF" <size> "WAVE", then chunks in any order, each padded to
// an even length; the first "fmt " chunk (at least 16 bytes, PCM, 1 or 2
// channels, 1 kHz to 384 kHz, 8 or 16 bits; or the extensible format of at
// least 40 bytes whose sub-format is PCM) and the first "data" chunk count,
// every other chunk is skipped. Data that runs past the end of the file (a
// recording cut short) gives the samples that are there; samples past the
// last whole frame are left out. The RIFF size field is not trusted: the
// chunks are walked up to the end of the file.
#pragma once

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
// when the file is one that plays; false with reason set ("Bad WAV file
// (<what>)") otherwise. Nothing is allocated from a size the file declares.
bool ReadWave(FILE* file, WaveSound& sound, std::string& reason);
