// Converts a stream of signed 16-bit frames from one sample rate to another
// with libsoxr at its 16-bit quality (linear phase; at 44100 Hz the band up
// to 20 kHz within 0.25 dB, aliases and images at the 16-bit floor), without
// dither, so the same input always gives the same samples. Owned by the
// sound stream that converts with it; after creation it allocates nothing
// but in Restart.
#pragma once

#include <soxr.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class RateConverter {
public:
    // Null when libsoxr cannot be set up for these rates (Hz, more than 0)
    // and channels (1 or 2).
    static std::unique_ptr<RateConverter> Create(uint32_t inRate, uint32_t outRate, int channels);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // Takes up to inCount frames of in (null once the input has ended: what
    // the converter holds then comes out) and writes up to outCount frames to
    // out. Sets used to the frames of in taken; the frames written. Nothing
    // written after null input means everything is out.
    size_t Convert(const int16_t* in, size_t inCount, size_t& used, int16_t* out, size_t outCount);
    // Forgets the input so far, to convert a stream from its start again.
    void Restart();

private:
    explicit RateConverter(soxr_t converter) : converter_(converter) {}
    soxr_t converter_;
};
