// A source of a checked sound file's samples for input_sound/SoundStream.h:
// signed 16-bit frames at the file's own rate and channel count, read in
// order, from the first frame again after Restart. A source owns the file it
// reads and is owned by the stream; after it is handed to the stream, Read
// and Restart run on the mixer's audio thread.
#pragma once

#include <cstddef>
#include <cstdint>

class SampleSource {
public:
    SampleSource(uint32_t rate, int channels, uint64_t frames) : rate_(rate), channels_(channels), frames_(frames) {}
    virtual ~SampleSource() = default;
    SampleSource(const SampleSource&) = delete;
    SampleSource& operator=(const SampleSource&) = delete;

    // Fills up to count frames (channels() interleaved samples each) into
    // out; the frames filled, 0 at the end. A file that ends early or can no
    // longer be read ends the samples early: the stream plays silence for
    // the rest. Never blocks on anything but the file; allocates nothing.
    virtual size_t Read(int16_t* out, size_t count) = 0;
    // Goes back to the first frame, allocating nothing (a looped stream
    // calls it on the audio thread at each joint); false when it cannot
    // (the samples then end).
    virtual bool Restart() = 0;

    uint32_t rate() const { return rate_; }      // Hz, 1000 to 384000
    int channels() const { return channels_; }   // 1 or 2
    uint64_t frames() const { return frames_; }  // in the whole sound, as the file says: more than 0

private:
    uint32_t rate_;
    int channels_;
    uint64_t frames_;
};
