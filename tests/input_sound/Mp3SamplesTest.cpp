// The MP3 decoder's source of samples: it reads the frames from the file on
// from where the file stands, seeking it only when the decoder seeks.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "input_sound/Mp3Reader.h"
#include "input_sound/Mp3Samples.h"
#include "support/TestSupport.h"

namespace {

// A file in memory that counts the seeks and reads stdio makes of it.
struct CountedFile {
    std::string bytes;
    size_t at = 0;
    int seeks = 0;
    int reads = 0;

    FILE* Open() {
        cookie_io_functions_t io{};
        io.read = [](void* cookie, char* out, size_t size) -> ssize_t {
            auto& self = *static_cast<CountedFile*>(cookie);
            ++self.reads;
            const size_t n = std::min(size, self.bytes.size() - std::min(self.at, self.bytes.size()));
            std::memcpy(out, self.bytes.data() + self.at, n);
            self.at += n;
            return static_cast<ssize_t>(n);
        };
        io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
            auto& self = *static_cast<CountedFile*>(cookie);
            ++self.seeks;
            const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(self.at) : static_cast<off64_t>(self.bytes.size());
            if (base + *offset < 0) return -1;
            self.at = static_cast<size_t>(*offset = base + *offset);
            return 0;
        };
        return fopencookie(this, "rb", io);
    }
};

TEST(Mp3Samples, TheDecoderReadsTheFileOnAndSeeksItOnlyWhenItStartsAgain) {
    testsupport::TempDir dir;
    const std::string wav = dir.File("tone.wav"), mp3 = dir.File("tone.mp3");
    soundtest::MakeTone(wav, "44100", 2, "3");
    soundtest::EncodeMp3(wav, mp3);
    CountedFile counted;
    counted.bytes = testsupport::ReadFile(mp3);
    FILE* file = counted.Open();
    ASSERT_NE(file, nullptr);
    Mp3Frames frames;
    std::string reason;
    ASSERT_TRUE(ReadMp3(file, frames, reason)) << reason;
    std::unique_ptr<SampleSource> samples = OpenMp3Samples(file, frames, reason);
    ASSERT_NE(samples, nullptr) << reason;
    std::vector<int16_t> block(1024 * 2);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass + 1));
        counted.seeks = counted.reads = 0;
        if (pass > 0) {
            ASSERT_TRUE(samples->Restart());
        }
        uint64_t decoded = 0;
        for (size_t got; (got = samples->Read(block.data(), 1024)) > 0;) decoded += got;
        EXPECT_EQ(decoded, frames.played);
        // Three seconds of frames come in a few stdio reads; the file is
        // sought once, to the first frame.
        EXPECT_LE(counted.seeks, 1) << counted.reads << " reads";
    }
}

}  // namespace
