// The measure the sound tests take of a tone that played: where it is
// loud, from the first sample louder than a quarter of full scale to the
// last. A tone made at half of full scale is loud from its first cycle to
// its last; the silence an encoder, the decoder or the mixer puts around it
// is not.
#pragma once

#include <cstddef>
#include <cstdint>

namespace soundtest {

// Frames [first, last) of frames frames of 16-bit samples in memory order
// (channels interleaved, at any alignment), measured on the first channel;
// empty (first == last) when no sample is that loud.
struct LoudSpan {
    size_t first = 0;
    size_t last = 0;
};
LoudSpan FindLoudSpan(const void* samples, size_t frames, int channels);

// How long the loud span lasts at rate Hz, in seconds.
double LoudSeconds(const void* samples, size_t frames, int channels, uint32_t rate);

}  // namespace soundtest
