// Converts a stream of signed 16-bit frames from one sample rate to another
// with libsoxr at its 16-bit quality (linear phase; at 44100 Hz the band up
// to 20 kHz within 0.25 dB, aliases and images at the 16-bit floor), without
// dither, so the same input always gives the same samples. Owned by the
// sound stream that converts with it.
//
// libsoxr grows its buffers as a conversion first needs them: in a stream's
// first blocks, and now and then later. WarmUp does that growing where
// allocating is fine, by running silence through in one call larger than
// any the stream makes: the buffers our calls fill and empty (libsoxr's
// input and output) then hold more than those calls will ever need. The
// buffers between libsoxr's stages follow its own fill pattern, set by how
// far the conversion has come, not by our calls: the warm-up grows them as
// far as its stretch of silence goes. Converting to 44,100 Hz, mono or
// stereo, no rate from 1,000 to 384,000 Hz (every 25 Hz to 50,000, every
// 500 Hz above) grows one later, over the first 30 s of the sound and more
// (10 minutes at the common rates), but 7,350 Hz: there one such buffer per
// channel grows once, from 24 to 32 KB, 27,000 to 28,000 frames into the
// conversion (about 2.6 s into the sound, after the warm-up's 8,192
// frames). A warm-up long enough to pass that point (28,672 frames) would
// make opening the stream cost several times more (at 7,350 Hz about 3 to
// 9 ms in place of 0.4 to 2 ms), so that growth is left to the audio
// thread. Convert allocates nothing else.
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

    // Converts silence before the first frame, in one call, and leaves out
    // what comes of it: the sound that follows comes out as it would without
    // (shifted by less than half a frame). False when libsoxr fails.
    bool WarmUp();
    // Takes up to inCount frames of in (null once the input has ended: what
    // the converter holds then comes out) and writes up to outCount frames to
    // out. Sets used to the frames of in taken; the frames written. Nothing
    // written after null input means everything is out.
    size_t Convert(const int16_t* in, size_t inCount, size_t& used, int16_t* out, size_t outCount);
    // Forgets the input so far, to convert a stream from its start again;
    // warms up again if it was warmed up. Allocates (libsoxr sets itself up
    // anew). False when libsoxr fails: the sound stream then converts
    // nothing more, and its samples are silence from there.
    bool Restart();

private:
    RateConverter(soxr_t converter, uint32_t inRate, uint32_t outRate, int channels)
        : converter_(converter), inRate_(inRate), outRate_(outRate), channels_(channels) {}
    soxr_t converter_;
    uint32_t inRate_;
    uint32_t outRate_;
    int channels_;
    bool warm_ = false;
    size_t discard_ = 0;  // frames of the warm-up's output still to leave out
};
