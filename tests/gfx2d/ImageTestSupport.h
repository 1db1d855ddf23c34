// Helpers shared by the image-file tests: running the Python helpers of
// this folder and comparing pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx2d/RgbaImage.h"

namespace imagetest {

// Runs /usr/bin/python3 with a script of tests/gfx2d and arguments; fails
// the current test when it does not exit with 0.
::testing::AssertionResult RunHelper(const std::string& script, const std::vector<std::string>& args);

// A file the build made for the image tests: tests/fixtures/FOLDER/FILE in
// the build folder ("images" by image_fixtures.py, "sprites" by
// sprite_fixtures.py).
std::string FixturePath(const std::string& folder, const std::string& file);

// Whether pngcheck accepts a PNG file; its verbose report goes with the
// result either way.
::testing::AssertionResult PngcheckAccepts(const std::string& path);

// Appends v to s, high byte first (PNG's order).
void AppendBe32(std::string& s, uint32_t v);
// A whole PNG chunk: length, type, data and the CRC of type and data.
std::string PngChunkBytes(const char* type, const std::string& data);

// A picture as width, height and R, G, B, A bytes, rows top-down.
struct RawPicture {
    int width = 0;
    int height = 0;
    std::string rgba;
};

// Reads a file of "WIDTH HEIGHT\n" followed by the RGBA bytes.
RawPicture ReadExpected(const std::string& path);
// Decodes an image file with PIL.
RawPicture DecodeWithPil(const std::string& imagePath, const std::string& scratchPath);

// Compares a loaded picture with the expected one, naming the first pixel
// that differs.
::testing::AssertionResult SamePicture(const RgbaImage& picture, const RawPicture& expected);

}  // namespace imagetest
