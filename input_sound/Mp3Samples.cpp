#include "input_sound/Mp3Samples.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>

#include "input_sound/Mp3Decoder.h"
#include "input_sound/SeekTarget.h"

namespace {

class Mp3Samples final : public SampleSource {
public:
    Mp3Samples(FILE* file, const Mp3Frames& frames)
        : SampleSource(frames.rate, frames.channels, frames.played),
          file_(file),
          offset_(frames.offset),
          length_(frames.length),
          skip_(frames.skip) {}

    ~Mp3Samples() override {
        mpg123_delete(decoder_);
        std::fclose(file_);
    }

    // Sets the decoder up on the frames and decodes the first one.
    bool Open(const Mp3Frames& frames, std::string& reason) {
        decoder_ = NewMp3Decoder(frames, reason);
        if (!decoder_) return false;
        if (mpg123_replace_reader_handle(decoder_, ReadFrames, SeekFrames, nullptr) != MPG123_OK || !Start())
            return RefuseForDecoder(reason, mpg123_strerror(decoder_));
        return true;
    }

    size_t Read(int16_t* out, size_t count) override {
        count = static_cast<size_t>(std::min<uint64_t>(count, left_));
        const size_t done = Decode(out, count);
        left_ -= done;
        return done;
    }

    // Opening the frames anew clears every state of the decoder (a seek
    // back would keep the synthesis filter's last samples); the handle
    // keeps its buffers, so nothing is allocated.
    bool Restart() override {
        if (Start()) return true;
        ended_ = true;
        return false;
    }

private:
    // Opens the decoder on the frames from their start, decodes the first
    // frame to learn its format, and decodes the samples before the sound
    // into scratch_, left there. A failure to open is false; a frame that
    // fails before the sound starts ends the samples, as it would later.
    bool Start() {
        at_ = 0;
        left_ = frames();
        ended_ = false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_open_handle(decoder_, this) != MPG123_OK ||
            mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK)
            return false;
        for (uint64_t left = skip_; left > 0 && !ended_;)
            left -= Decode(scratch_, static_cast<size_t>(std::min<uint64_t>(left, kScratchFrames)));
        return true;
    }

    // Decodes up to count frames into out; the frames decoded. The end, a
    // damaged frame or anything unforeseen (a read that gives nothing) ends
    // the samples.
    size_t Decode(int16_t* out, size_t count) {
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels());
        size_t done = 0;
        while (done < count && !ended_) {
            size_t bytes = 0;
            const int result = mpg123_read(decoder_, reinterpret_cast<unsigned char*>(out + done * channels()),
                                           (count - done) * frameBytes, &bytes);
            done += bytes / frameBytes;
            if (result != MPG123_OK || bytes == 0) ended_ = true;
        }
        return done;
    }

    // The decoder's reads and seeks, within the frames. A read goes on from
    // where the last one left the file, as the decoder mostly reads: the
    // file is sought only when the decoder sought (or the last read fell
    // short, after which the file's position is not known).
    static mpg123_ssize_t ReadFrames(void* handle, void* buffer, size_t bytes) {
        auto& self = *static_cast<Mp3Samples*>(handle);
        bytes = static_cast<size_t>(std::min<uint64_t>(bytes, self.length_ - self.at_));
        if (bytes == 0) return 0;
        const uint64_t position = self.offset_ + self.at_;
        if (position != self.filePosition_ && fseeko(self.file_, static_cast<off_t>(position), SEEK_SET) != 0) {
            self.filePosition_ = kUnknownPosition;
            return -1;
        }
        const size_t got = std::fread(buffer, 1, bytes, self.file_);
        self.at_ += got;
        self.filePosition_ = got == bytes ? position + got : kUnknownPosition;
        return static_cast<mpg123_ssize_t>(got);
    }

    static off_t SeekFrames(void* handle, off_t offset, int whence) {
        auto& self = *static_cast<Mp3Samples*>(handle);
        const int64_t to = SeekTarget(self.at_, self.length_, offset, whence);
        if (to >= 0) self.at_ = static_cast<uint64_t>(to);
        return static_cast<off_t>(to);
    }

    static constexpr uint64_t kUnknownPosition = ~uint64_t{0};
    static constexpr size_t kScratchFrames = 1152;  // one MPEG-1 layer II or III frame

    FILE* file_;
    uint64_t offset_;  // of the frames in the file
    uint64_t length_;  // of the frames
    uint64_t at_ = 0;  // the decoder's read position within the frames
    uint64_t filePosition_ = kUnknownPosition;  // the file's, where known (the reader left it elsewhere)
    uint64_t skip_;       // samples decoded and left out at each start
    uint64_t left_ = 0;   // of the sound, not yet read
    mpg123_handle* decoder_ = nullptr;
    bool ended_ = false;
    int16_t scratch_[kScratchFrames * 2] = {};  // what is left out
};

}  // namespace

std::unique_ptr<SampleSource> OpenMp3Samples(FILE* file, const Mp3Frames& frames, std::string& reason) {
    auto samples = std::make_unique<Mp3Samples>(file, frames);
    if (!samples->Open(frames, reason)) return nullptr;
    return samples;
}
