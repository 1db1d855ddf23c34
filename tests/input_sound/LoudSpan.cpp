/*
 * Walks in from the front and then back from the end to the first frames whose first-channel
 * sample is beyond ±8192, a quarter of full scale; LoudSeconds divides that span's frame count by
 * the rate.
 */
#include "LoudSpan.h"

#include <cstring>

namespace soundtest {

LoudSpan FindLoudSpan(const void* samples, size_t frames, int channels) {
    constexpr int kLevel = 8192;
    const auto loud = [&](size_t frame) {
        int16_t v = 0;
        std::memcpy(&v, static_cast<const unsigned char*>(samples) + frame * static_cast<size_t>(channels) * sizeof v, sizeof v);
        return v > kLevel || v < -kLevel;
    };
    LoudSpan span{0, frames};
    while (span.first < frames && !loud(span.first)) ++span.first;
    while (span.last > span.first && !loud(span.last - 1)) --span.last;
    return span;
}

double LoudSeconds(const void* samples, size_t frames, int channels, uint32_t rate) {
    const LoudSpan span = FindLoudSpan(samples, frames, channels);
    return static_cast<double>(span.last - span.first) / rate;
}

}  // namespace soundtest
