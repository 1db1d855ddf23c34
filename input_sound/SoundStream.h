// The stream the mixer reads a checked sound from: a canonical WAVE header
// (kCanonicalWaveHeaderBytes: 16-bit PCM at the stream's rate and channel
// count) followed by the samples of a SampleSource, converted to that rate
// and channel count as the mixer asks for them. Made at the sound device's
// own rate, the stream leaves the mixer's converter nothing to do but copy,
// so a sound of any rate plays at its speed.
//
// A long piece of music costs no more memory than the stream's few blocks
// of samples: they are read, decoded and converted a block at a time, on
// the thread that reads (for music, the mixer's audio thread), with no
// allocation but when the stream goes back to its start (a loop), which
// restarts the source and the converter. The stream holds exactly
// StreamSampleBytes of samples: those that a source fails to give (a file that
// shrank, a damaged MP3 frame) play as silence, and any it gives past that
// length are left out.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>

#include "input_sound/SampleSource.h"

// What the stream's samples are: signed 16-bit, at rate Hz, channels (1 or
// 2) interleaved.
struct StreamFormat {
    uint32_t rate = 0;
    int channels = 0;
};

// The format the open sound device plays (a device of more than two
// channels gets stereo, which the mixer spreads); the source's own when no
// device is open.
StreamFormat DeviceStreamFormat(const SampleSource& source);

// The bytes of the samples of source's stream in format: its length at that
// rate, rounded up to a whole frame (at least one).
uint64_t StreamSampleBytes(const SampleSource& source, const StreamFormat& format);

// Takes the source and returns its stream in format, the caller's: SDL_RWclose
// frees it with the source and its file. Null when the header and samples
// together reach kMaxSoundStreamBytes (SDL's stream offsets are ints) or the
// rate converter cannot be set up; a caller checks the size first to say
// why. The stream reads only, and seeks within its own bytes (SET, CUR,
// END): a read after a seek back into the samples converts them again from
// the start, one after a seek ahead converts those between.
SDL_RWops* OpenSoundStream(std::unique_ptr<SampleSource> source, const StreamFormat& format);
