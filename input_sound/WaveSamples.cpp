/*
 * Reads a checked WAVE file's samples block by block. Read copies up to 4096 bytes of frames into
 * bytes_, widens them to 16 bits into the caller's buffer, and remembers the file position so that
 * reading on needs no seek. Restart only rewinds the frame count.
 */
#include "input_sound/WaveSamples.h"

#include <sys/types.h>

#include <algorithm>

#include "core/LittleEndian.h"

namespace {

class WaveSamples final : public SampleSource {
public:
    WaveSamples(FILE* file, const WaveSound& sound)
        : SampleSource(sound.rate, sound.channels, sound.dataBytes / (sound.channels * (sound.bits / 8u))),
          file_(file),
          dataOffset_(sound.dataOffset),
          sampleBytes_(sound.bits / 8u) {}
    // The source owns the file it was given.
    ~WaveSamples() override { std::fclose(file_); }

    size_t Read(int16_t* out, size_t count) override {
        const size_t frameBytes = sampleBytes_ * static_cast<size_t>(channels());
        // A read never goes past the last whole frame, so a caller asking for more gets fewer
        // frames back.
        count = static_cast<size_t>(std::min<uint64_t>(count, frames() - frame_));
        size_t done = 0;
        while (done < count) {
            // A block holds 4096 / frameBytes frames: 1024 for 16-bit stereo, 4096 for 8-bit mono.
            const size_t wanted = std::min(count - done, sizeof bytes_ / frameBytes);
            const uint64_t at = dataOffset_ + frame_ * frameBytes;
            // A seek happens only when the position differs, as after a restart or a short read.
            if (at != filePosition_ && fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0) break;
            const size_t got = std::fread(bytes_, frameBytes, wanted, file_);
            filePosition_ = at + got * frameBytes;
            Widen(got * static_cast<size_t>(channels()), out + done * static_cast<size_t>(channels()));
            done += got;
            frame_ += got;
            if (got < wanted) {
                filePosition_ = kUnknownPosition;  // after a short read the stream's position is not known
                break;
            }
        }
        return done;
    }

    bool Restart() override {
        frame_ = 0;
        return true;
    }

private:
    static constexpr uint64_t kUnknownPosition = ~uint64_t{0};

    // Turns the first samples samples of bytes_ into 16-bit ones at out.
    void Widen(size_t samples, int16_t* out) const {
        if (sampleBytes_ == 1) {
            // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0, and 255 gives
            // 32512.
            for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>((bytes_[i] - 128) * 256);
        } else {
            for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(LoadLe16(bytes_ + 2 * i));
        }
    }

    FILE* file_;
    uint64_t dataOffset_;
    size_t sampleBytes_;  // 1 or 2
    uint64_t frame_ = 0;  // the next to read
    uint64_t filePosition_ = kUnknownPosition;
    unsigned char bytes_[4096];
};

}  // namespace

std::unique_ptr<SampleSource> OpenWaveSamples(FILE* file, const WaveSound& sound) {
    return std::make_unique<WaveSamples>(file, sound);
}
