/*
 * Helpers for the image tests: running the Python scripts of the source tree and pngcheck as child
 * processes, reading pictures in a "WIDTH HEIGHT\n" plus RGBA-bytes format, comparing them with a
 * loaded RgbaImage, and building PNG chunks by hand. A non-zero exit of a child becomes a gtest
 * failure carrying its output. DecodeWithPil chains RunHelper and ReadExpected through a scratch
 * file, so that file is overwritten on each call. Comparison results are AssertionResults, so
 * failures name what differs instead of ending the test.
 */
#include "ImageTestSupport.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "support/TestSupport.h"

namespace imagetest {

::testing::AssertionResult RunHelper(const std::string& script, const std::vector<std::string>& args) {
    // The script path comes from the source folder and goes first, so python3 sees the caller's
    // arguments after it.
    std::vector<std::string> all{std::string(GP2X_TEST_SOURCE_DIR) + "/tests/gfx2d/" + script};
    all.insert(all.end(), args.begin(), args.end());
    testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/python3", all);
    if (r.status != 0) {
        return ::testing::AssertionFailure() << script << " exited with " << r.status << ":\n" << r.output;
    }
    return ::testing::AssertionSuccess();
}

std::string FixturePath(const std::string& folder, const std::string& file) {
    // Fixtures are looked up in the build folder, while the scripts that make them are taken from
    // the source folder.
    return std::string(GP2X_TEST_BINARY_DIR) + "/tests/fixtures/" + folder + "/" + file;
}

::testing::AssertionResult PngcheckAccepts(const std::string& path) {
    testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/pngcheck", {"-v", path});
    if (r.status != 0) return ::testing::AssertionFailure() << "pngcheck:\n" << r.output;
    // The verbose report also travels with a success, so a caller that prints the result sees it.
    return ::testing::AssertionSuccess() << r.output;
}

RawPicture ReadExpected(const std::string& path) {
    std::string bytes = testsupport::ReadFile(path);
    RawPicture p;
    size_t newline = bytes.find('\n');
    // sscanf parses from the start of the buffer, so for "3 2\n" followed by 24 bytes, width 3 and
    // height 2 are read. On a bad header the failure is non-fatal and a 0 x 0 picture with no
    // bytes comes back.
    if (newline == std::string::npos || std::sscanf(bytes.c_str(), "%d %d", &p.width, &p.height) != 2) {
        ADD_FAILURE() << "malformed expected picture " << path;
        return p;
    }
    p.rgba = bytes.substr(newline + 1);
    // For 3 x 2 this is 24 bytes. The check is non-fatal and the picture is still returned, so
    // SamePicture can report it as truncated.
    EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4) << path;
    return p;
}

RawPicture DecodeWithPil(const std::string& imagePath, const std::string& scratchPath) {
    // The helper writes the decoded picture to scratchPath in the format ReadExpected reads. On
    // failure an empty 0 x 0 picture is returned.
    if (!RunHelper("image_fixtures.py", {"decode", imagePath, scratchPath})) {
        ADD_FAILURE() << "PIL cannot read " << imagePath;
        return {};
    }
    return ReadExpected(scratchPath);
}

::testing::AssertionResult SamePicture(const RgbaImage& picture, const RawPicture& expected) {
    if (picture.width() != expected.width || picture.height() != expected.height) {
        return ::testing::AssertionFailure() << "size " << picture.width() << "x" << picture.height()
                                             << ", expected " << expected.width << "x" << expected.height;
    }
    const size_t bytes = expected.rgba.size();
    if (bytes != static_cast<size_t>(expected.width) * expected.height * 4) {
        return ::testing::AssertionFailure() << "expected picture is truncated";
    }
    // The whole buffer is compared first. Only on a mismatch does the loop walk 4 bytes at a time
    // to name the first differing pixel. A 0 x 0 picture skips both comparisons.
    if (bytes != 0 && std::memcmp(picture.pixels(), expected.rgba.data(), bytes) != 0) {
        for (size_t i = 0; i < bytes; i += 4) {
            if (std::memcmp(picture.pixels() + i, expected.rgba.data() + i, 4) != 0) {
                const uint8_t* got = picture.pixels() + i;
                const auto* want = reinterpret_cast<const uint8_t*>(expected.rgba.data() + i);
                // For width 13, byte offset 60 is pixel 15, which is reported as (2, 1).
                const size_t pixel = i / 4;
                return ::testing::AssertionFailure()
                       << "pixel (" << pixel % expected.width << ", " << pixel / expected.width << ") is "
                       << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3])
                       << ", expected " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << ","
                       << int(want[3]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void AppendBe32(std::string& s, uint32_t v) {
    // Shifts 24, 16, 8 and 0 store the high byte first, so 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
}

std::string PngChunkBytes(const char* type, const std::string& data) {
    std::string chunk;
    AppendBe32(chunk, static_cast<uint32_t>(data.size()));
    // The CRC covers the 4 type bytes and the data but not the length. type must have at least 4
    // readable characters.
    const std::string body = std::string(type, 4) + data;
    chunk += body;
    AppendBe32(chunk, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
    return chunk;
}

}  // namespace imagetest
