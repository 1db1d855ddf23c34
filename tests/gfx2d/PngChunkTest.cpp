// PNG files whose ancillary chunks claim far more data than the file holds:
// the reader skips the chunks it does not use unread and fails damaged files
// without allocating what a damaged length claims.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ImageTestSupport.h"
#include "gfx2d/PngReader.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

using imagetest::AppendBe32;
using imagetest::PngChunkBytes;

// Signature and a 1 x 1 RGB header.
std::string PngStart() {
    std::string header;
    AppendBe32(header, 1);
    AppendBe32(header, 1);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunkBytes("IHDR", header);
}

// The rest of a valid 1 x 1 picture of one red pixel.
std::string PngRest() {
    const unsigned char row[4] = {0, 255, 0, 0};
    unsigned char packed[64];
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, row, sizeof row);
    return PngChunkBytes("IDAT", std::string(reinterpret_cast<char*>(packed), packedSize)) + PngChunkBytes("IEND", "");
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class PngChunkTest : public ::testing::TestWithParam<const char*> {};

// A 43-byte file: the header, then a chunk that claims about 1 GB and ends
// after two bytes.
TEST_P(PngChunkTest, ChunkClaimingAGigabyteFailsWithoutAllocatingIt) {
    testsupport::TempDir dir;
    std::string file = PngStart();
    AppendBe32(file, 0x3FFFFFFFu);
    file += std::string(GetParam(), 4) + "ab";
    ASSERT_EQ(file.size(), 43u);
    testsupport::WriteFile(dir.File("huge.png"), file);

    const long before = PeakResidentKb();
    RgbaImage picture;
    EXPECT_EQ(picture.LoadPng(dir.File("huge.png").c_str(), kNoKeyColour), 0);
    EXPECT_LT(PeakResidentKb() - before, 64 * 1024) << "kilobytes of peak resident memory added";
}

TEST_P(PngChunkTest, UnusedChunkIsSkippedInAValidFile) {
    const std::string file = PngStart() + PngChunkBytes(GetParam(), std::string(40, 'q')) + PngRest();
    FILE* stream = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
    ASSERT_NE(stream, nullptr);
    RgbaImage picture;
    EXPECT_EQ(ReadPngFile(stream, kNoKeyColour, picture), 1);
    std::fclose(stream);
    ASSERT_EQ(picture.width(), 1);
    EXPECT_EQ(picture.Pixel(0, 0)[0], 255);
    EXPECT_EQ(picture.Pixel(0, 0)[3], 255);
}

INSTANTIATE_TEST_SUITE_P(AncillaryChunks, PngChunkTest, ::testing::Values("sPLT", "zTXt", "iCCP", "iTXt", "quUx"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
