// What a sound file may hold before our readers hand it on, and how large
// the stream the mixer reads may grow. The readers of input_sound/ refuse
// what lies outside these bounds, each with its reason.
#pragma once

#include <cstdint>

// WAVE files (music and effects): uncompressed PCM, either in a plain format
// chunk or in the extensible one (format 0xFFFE) whose sub-format is PCM.
constexpr uint16_t kWavePcmFormat = 1;
constexpr uint16_t kWaveExtensibleFormat = 0xFFFE;
constexpr uint16_t kWaveMinChannels = 1;
constexpr uint16_t kWaveMaxChannels = 2;
// Every rate between these plays at its speed (the rate converter takes any
// pair of rates); outside them lies no sound a game plays.
constexpr uint32_t kWaveMinRate = 1000;    // Hz
constexpr uint32_t kWaveMaxRate = 384000;  // Hz
// Bits per sample: 8 (unsigned) or 16 (signed, little-endian).
constexpr uint16_t kWaveSmallSampleBits = 8;
constexpr uint16_t kWaveLargeSampleBits = 16;

// The mixer reads every sound as a canonical WAVE stream (a 44-byte header,
// then 16-bit samples at the device's rate and channel count) through SDL's
// stream calls, whose offsets are ints: header and samples together stay
// below 2 GB (at 44100 Hz stereo, about three hours).
constexpr uint32_t kCanonicalWaveHeaderBytes = 44;
constexpr uint64_t kMaxSoundStreamBytes = 0x7FFFFFFF;
static_assert(kCanonicalWaveHeaderBytes < kMaxSoundStreamBytes);

// A sound effect is held whole by the mixer, as the stream hands it over
// (16-bit samples at the device's rate): an effect whose samples would take
// more than this is refused (at 44100 Hz stereo, about three minutes).
constexpr uint64_t kMaxEffectDeviceBytes = 32u << 20;
static_assert(kMaxEffectDeviceBytes < kMaxSoundStreamBytes - kCanonicalWaveHeaderBytes);

// MP3 music: MPEG-1, MPEG-2 or MPEG-2.5 frames of layer I, II or III, with
// one sample rate, channel count and layer throughout, and a listed bitrate
// (a free-format frame does not say its length).
//
// Before the first frame, ID3v2 tags and zero bytes are passed over (a
// tagger's padding left outside its tag, a second tag). What is read doing
// so, the zero bytes and each tag's 10-byte header (a tag's body is passed
// over unread), is at most this many bytes: room for far more padding than
// taggers write (a few kilobytes), while a large file of zeros or of empty
// tags is given up on after this much, not searched to its end.
constexpr uint64_t kMp3MaxLeadingBytes = 64u << 10;
