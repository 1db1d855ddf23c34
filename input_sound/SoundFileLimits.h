// What a sound file may hold before the mixer sees it. The mixer (SDL_mixer
// 1.2 with SDL 1.2's converter behind it) writes past its buffers on sounds
// outside these bounds, so the readers of input_sound/ refuse them.
#pragma once

#include <cstdint>

// WAVE files (music and effects): uncompressed PCM only.
constexpr uint16_t kWavePcmFormat = 1;
constexpr uint16_t kWaveMinChannels = 1;
constexpr uint16_t kWaveMaxChannels = 2;
// The converter doubles or halves the rate in steps and has room for ten
// steps in all; these rates need at most six to reach the device's 44100 Hz.
constexpr uint32_t kWaveMinRate = 1000;    // Hz
constexpr uint32_t kWaveMaxRate = 384000;  // Hz
// Bits per sample: 8 (unsigned) or 16 (signed, little-endian).
constexpr uint16_t kWaveSmallSampleBits = 8;
constexpr uint16_t kWaveLargeSampleBits = 16;

// A canonical WAVE stream is read through SDL's stream calls, whose offsets
// are ints: header and samples together stay below 2 GB.
constexpr uint32_t kCanonicalWaveHeaderBytes = 44;
constexpr uint64_t kMaxSoundStreamBytes = 0x7FFFFFFF;
static_assert(kCanonicalWaveHeaderBytes < kMaxSoundStreamBytes);

// A sound effect is held whole at the device's format: the mixer converts
// it in one buffer of the source's length times the converter's growth,
// sized in an int. An effect that would take more than this at the device's
// format is refused (at 44100 Hz, 16-bit stereo, about three minutes).
constexpr uint64_t kMaxEffectDeviceBytes = 32u << 20;

// MP3 music: MPEG-1 or MPEG-2 layer III, one sample rate and one channel
// count throughout. The MP3 decoder converts each frame in place in a buffer
// of 8192 bytes; frames at the MPEG-2.5 rates (8 to 12 kHz) or of layer II at
// the MPEG-2 rates grow past it on their way to 44100 Hz stereo, and a change
// of channel count after the first frame does too.
