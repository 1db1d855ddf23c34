// The stream the mixer reads a checked sound from: a canonical WAVE header
// (kCanonicalWaveHeaderBytes: 16-bit PCM at the stream's rate and channel
// count) followed by the samples of a SampleSource, converted to that rate
// and channel count as the mixer asks for them. Made at the sound device's
// own rate, the stream leaves the mixer's converter nothing to do but copy,
// so a sound of any rate plays at its speed.
//
// A long piece of music costs no more memory than the stream's few blocks
// of samples: they are read, decoded and converted a block at a time, on
// the thread that reads (for music, the mixer's audio thread). The stream
// holds exactly StreamSampleBytes of samples, a pass of the source's
// frames() frames: those that a source fails to give (a file that shrank, a
// damaged MP3 frame) play as silence, and any it gives past that length are
// left out.
//
// Looped music is one endless sound, the source's frames again and again:
// its conversion runs on across each joint, the source's start following
// its end as the converter's look-ahead (so even the first pass ends into
// the start), and each pass of the stream is the next StreamSampleBytes of
// it. Where the converted pass is not a whole number of frames the passes
// drift from the sound by that fraction each time, a shift that no joint
// hears: the sound itself runs on unbroken.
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
constexpr uint32_t kStreamSampleBytes = 2;  // of one sample of one channel

// The format the open sound device plays (a device of more than two
// channels gets stereo, which the mixer spreads); the source's own when no
// device is open.
StreamFormat DeviceStreamFormat(const SampleSource& source);

// The bytes of the samples of source's stream in format: its length at that
// rate, rounded up to a whole frame (at least one).
uint64_t StreamSampleBytes(const SampleSource& source, const StreamFormat& format);

// How the mixer plays the stream: once (a sound effect, read whole when it
// is loaded: what its converter holds at the end comes out, then silence
// pads the stream) or looped (music: after the stream's last byte the
// mixer reads it again from its first sample, and that read goes on with
// the endless sound).
enum class StreamPlay { kOnce, kLooped };

// Takes the source and returns its stream in format, the caller's: SDL_RWclose
// frees it with the source and its file. Null when the header and samples
// together reach kMaxSoundStreamBytes (SDL's stream offsets are ints) or the
// rate converter cannot be set up; a caller checks the size first to say
// why. The stream reads only, and seeks within its own bytes (SET, CUR,
// END). A read after a seek ahead converts the samples between; a read
// after a seek back converts the samples again from the start, as the first
// pass (the source and the converter start anew: the one read that
// allocates; where either cannot, the rest of the stream is silence),
// except in a looped stream a read of the first sample after a read that
// ended at the stream's end, which is the loop's next pass.
// Reading allocates nothing else (the source's reads and restarts do not,
// input_sound/SampleSource.h) but one late growth of a buffer inside
// libsoxr at 7,350 Hz (input_sound/RateConverter.h): a looped stream's
// converter is warmed up here.
SDL_RWops* OpenSoundStream(std::unique_ptr<SampleSource> source, const StreamFormat& format, StreamPlay play);
