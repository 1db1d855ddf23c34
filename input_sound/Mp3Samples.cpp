#include "input_sound/Mp3Samples.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>

#include "input_sound/SeekTarget.h"

namespace {

class Mp3Samples final : public SampleSource {
public:
    Mp3Samples(FILE* file, const Mp3Frames& frames)
        : SampleSource(frames.rate, frames.channels, frames.samples),
          file_(file),
          offset_(frames.offset),
          length_(frames.length) {}

    ~Mp3Samples() override {
        mpg123_delete(decoder_);
        std::fclose(file_);
    }

    // Sets the decoder up on the frames and decodes the first one.
    bool Open(std::string& reason) {
        int error = MPG123_OK;
        decoder_ = mpg123_new(nullptr, &error);
        if (!decoder_) return Refuse(reason, mpg123_plain_strerror(error));
        const long flags = MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_RESYNC | MPG123_NO_PEEK_END;
        // Only the walked frames' format is taken, so a frame of any other is
        // an error rather than a change.
        if (mpg123_param(decoder_, MPG123_FLAGS, flags, 0) != MPG123_OK || mpg123_format_none(decoder_) != MPG123_OK ||
            mpg123_format(decoder_, static_cast<long>(rate()), channels() == 1 ? MPG123_MONO : MPG123_STEREO,
                          MPG123_ENC_SIGNED_16) != MPG123_OK ||
            mpg123_replace_reader_handle(decoder_, ReadFrames, SeekFrames, nullptr) != MPG123_OK || !Start())
            return Refuse(reason, mpg123_strerror(decoder_));
        return true;
    }

    size_t Read(int16_t* out, size_t count) override {
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels());
        size_t done = 0;
        while (done < count && !ended_) {
            size_t bytes = 0;
            const int result = mpg123_read(decoder_, reinterpret_cast<unsigned char*>(out + done * channels()),
                                           (count - done) * frameBytes, &bytes);
            done += bytes / frameBytes;
            // The end, a damaged frame or anything unforeseen (a read that
            // gives nothing) ends the samples.
            if (result != MPG123_OK || bytes == 0) ended_ = true;
        }
        return done;
    }

    // Opening the frames anew clears every state of the decoder (a seek
    // back would keep the synthesis filter's last samples); the handle
    // keeps its buffers, so nothing is allocated.
    bool Restart() override {
        ended_ = !Start();
        return !ended_;
    }

private:
    // Opens the decoder on the frames from their start, and decodes the
    // first frame to learn its format.
    bool Start() {
        at_ = 0;
        long rate = 0;
        int channels = 0, encoding = 0;
        return mpg123_open_handle(decoder_, this) == MPG123_OK &&
               mpg123_getformat(decoder_, &rate, &channels, &encoding) == MPG123_OK;
    }

    static bool Refuse(std::string& reason, const char* why) {
        reason = std::string("Bad MP3 file (the decoder cannot take it: ") + why + ")";
        return false;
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

    FILE* file_;
    uint64_t offset_;  // of the frames in the file
    uint64_t length_;  // of the frames
    uint64_t at_ = 0;  // the decoder's read position within the frames
    uint64_t filePosition_ = kUnknownPosition;  // the file's, where known (the reader left it elsewhere)
    mpg123_handle* decoder_ = nullptr;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<SampleSource> OpenMp3Samples(FILE* file, const Mp3Frames& frames, std::string& reason) {
    auto samples = std::make_unique<Mp3Samples>(file, frames);
    if (!samples->Open(reason)) return nullptr;
    return samples;
}
