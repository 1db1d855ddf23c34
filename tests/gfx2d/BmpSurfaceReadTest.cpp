// BMP files read straight into a Surface16 against the two-step build the
// rest of the runtime uses (RgbaImage::LoadBmp, then Surface16::FromRgba):
// pixels, size, key, has key and every row flag must come out the same, for
// every kind of BMP file and for key colours that match some pixels, none
// or (for the backgrounds) no key at all.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "core/LittleEndian.h"
#include "gfx2d/BmpReader.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/Surface16.h"
#include "gfx2d/UpperMemory.h"
#include "support/TestSupport.h"

namespace {

class BmpSurfaceRead : public ::testing::Test {
protected:
    // A BMP file with a 40-byte header (or a 12-byte one), the colour table
    // given and the stored rows given, bottom-up unless topDown.
    static std::string MakeBmp(int32_t width, int32_t height, uint16_t bits, const std::string& table,
                               const std::string& rows, bool topDown, bool coreHeader = false) {
        std::string header;
        if (coreHeader) {
            AppendLe32(header, 12);
            AppendLe16(header, static_cast<uint32_t>(width));
            AppendLe16(header, static_cast<uint32_t>(height));
            AppendLe16(header, 1);
            AppendLe16(header, bits);
        } else {
            AppendLe32(header, 40);
            AppendLe32(header, static_cast<uint32_t>(width));
            AppendLe32(header, static_cast<uint32_t>(topDown ? -height : height));
            AppendLe16(header, 1);
            AppendLe16(header, bits);
            for (int i = 0; i < 6; ++i) AppendLe32(header, 0);
        }
        std::string file = "BM";
        AppendLe32(file, static_cast<uint32_t>(14 + header.size() + table.size() + rows.size()));
        AppendLe32(file, 0);
        AppendLe32(file, static_cast<uint32_t>(14 + header.size() + table.size()));
        return file + header + table + rows;
    }

    // Rows of pseudo-random bytes; with few distinct byte values, colours
    // repeat often enough for a key colour to match pixels all over the
    // picture.
    static std::string RandomRows(int32_t width, int32_t height, uint16_t bits, uint32_t seed) {
        const int64_t stride = (int64_t{bits} * width + 31) / 32 * 4;
        std::string rows(static_cast<size_t>(stride * height), '\0');
        static const char kValues[] = {'\x00', '\x80', '\xFF'};
        for (char& c : rows) {
            seed = seed * 1103515245u + 12345u;
            c = kValues[(seed >> 16) % 3];
        }
        return rows;
    }

    void SetUp() override {
        CloseUpperMemory();
        InitUpperMemory();
    }
    void TearDown() override {
        direct_.Free();
        twoStep_.Free();
        CloseUpperMemory();
    }

    // Key colours for a file: none, the colours of a few of its pixels (as
    // the RGBA reader gives them), the sprites' usual key and a number
    // beyond 24 bits, which matches nothing.
    static std::vector<int32_t> KeysFor(const std::string& path) {
        std::vector<int32_t> keys = {kNoKeyColour, 0x8000FF, 0x1000000};
        RgbaImage picture;
        if (picture.LoadBmp(path.c_str(), kNoKeyColour) != 1) {
            ADD_FAILURE() << "the RGBA reader refuses " << path;
            return keys;
        }
        const int32_t w = picture.width(), h = picture.height();
        const int32_t points[][2] = {{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}, {w - 1, 0}};
        for (const auto& point : points) {
            const uint8_t* p = picture.Pixel(point[0], point[1]);
            keys.push_back(p[0] | p[1] << 8 | p[2] << 16);
        }
        return keys;
    }

    // Loads path both ways with key and compares the two images.
    ::testing::AssertionResult SameBothWays(const std::string& path, int32_t key) {
        RgbaImage picture;
        if (picture.LoadBmp(path.c_str(), key) != 1) return ::testing::AssertionFailure() << "RGBA read failed";
        twoStep_.FromRgba(picture, key, nullptr);
        direct_.key = 0x1234;  // what the reader must not leave behind
        if (LoadBmpFile(path.c_str(), key, direct_) != BmpToSurface::kBuilt) {
            return ::testing::AssertionFailure() << "direct read failed";
        }
        if (direct_.width != twoStep_.width || direct_.height != twoStep_.height) {
            return ::testing::AssertionFailure() << "size " << direct_.width << "x" << direct_.height << " instead of "
                                                 << twoStep_.width << "x" << twoStep_.height;
        }
        if (direct_.key != twoStep_.key || direct_.hasKey != twoStep_.hasKey) {
            return ::testing::AssertionFailure() << "key " << direct_.key << " has key " << int{direct_.hasKey}
                                                 << " instead of " << twoStep_.key << ", " << int{twoStep_.hasKey};
        }
        for (int32_t y = 0; y < direct_.height; ++y) {
            if (direct_.rowFlags[y] != twoStep_.rowFlags[y]) {
                return ::testing::AssertionFailure() << "row flag " << y << " is " << int{direct_.rowFlags[y]};
            }
            for (int32_t x = 0; x < direct_.width; ++x) {
                const int64_t i = int64_t{y} * direct_.width + x;
                if (direct_.pixels[i] != twoStep_.pixels[i]) {
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << direct_.pixels[i]
                                                         << " instead of " << twoStep_.pixels[i];
                }
            }
        }
        keyedImages_ += direct_.hasKey;
        return ::testing::AssertionSuccess();
    }

    void CheckFile(const std::string& path) {
        SCOPED_TRACE(path);
        for (int32_t key : KeysFor(path)) EXPECT_TRUE(SameBothWays(path, key)) << "key " << key;
    }

    testsupport::TempDir dir_;
    Surface16 direct_;
    Surface16 twoStep_;
    int keyedImages_ = 0;
};

// The BMP files of the reader tests, made by PIL, ImageMagick and byte by
// byte: 1, 4, 8, 24 and 32 bits, both row orders, both header sizes.
TEST_F(BmpSurfaceRead, EveryFixtureBuildsTheImageTheTwoStepBuildGives) {
    std::istringstream manifest(testsupport::ReadFile(imagetest::FixturePath("images", "manifest.txt")));
    std::string file, verdict, rest;
    int checked = 0;
    while (manifest >> file >> verdict) {
        std::getline(manifest, rest);
        const std::string path = imagetest::FixturePath("images", file);
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".bmp") != 0) continue;
        if (verdict != "ok") {
            EXPECT_EQ(LoadBmpFile(path.c_str(), kNoKeyColour, direct_), BmpToSurface::kNotRead) << file;
            continue;
        }
        CheckFile(path);
        ++checked;
    }
    EXPECT_GE(checked, 15);
    EXPECT_GT(keyedImages_, 0) << "no key colour matched a pixel";
}

// Widths that leave every remainder after the four-pixel steps of 24-bit
// rows, and 32-bit rows whose fourth byte varies; keys hit pixels in every
// position of a step. Palette files with indexes past their colours (which
// read black), a core-header file and files whose rows take several read
// blocks complete the kinds.
TEST_F(BmpSurfaceRead, HandMadeFilesOfEveryRowShapeBuildTheSameImage) {
    std::vector<std::string> files;
    for (uint16_t bits : {24, 32}) {
        for (int32_t width = 1; width <= 9; ++width) {
            for (bool topDown : {false, true}) {
                files.push_back(MakeBmp(width, 5, bits, "", RandomRows(width, 5, bits, width * 7 + bits), topDown));
            }
        }
    }
    const std::string twoColours("\x10\x20\x30\x00\x80\x00\xFF\x00", 8);
    for (uint16_t bits : {1, 4, 8}) {
        files.push_back(MakeBmp(13, 4, bits, twoColours, RandomRows(13, 4, bits, bits), false));
    }
    files.push_back(MakeBmp(6, 3, 24, "", RandomRows(6, 3, 24, 99), false, true));
    // Rows of 904 bytes, 1000 of them: several read blocks.
    for (bool topDown : {false, true}) {
        files.push_back(MakeBmp(301, 1000, 24, "", RandomRows(301, 1000, 24, 3), topDown));
    }
    // Rows converted in several parts (the reader converts 512 pixels at a
    // time), the last part short, at every bit count; and rows longer than
    // the reader's 32 KB read block (8,195 pixels of 32 bits).
    for (uint16_t bits : {1, 4, 8, 24, 32}) {
        const std::string table = bits <= 8 ? twoColours : "";
        files.push_back(MakeBmp(1029, 3, bits, table, RandomRows(1029, 3, bits, bits + 1), bits % 2 == 0));
    }
    files.push_back(MakeBmp(8195, 2, 32, "", RandomRows(8195, 2, 32, 11), false));
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = dir_.File("kind" + std::to_string(i) + ".bmp");
        testsupport::WriteFile(path, files[i]);
        CheckFile(path);
    }
    EXPECT_GT(keyedImages_, static_cast<int>(files.size()));
}

// A file refused by its headers leaves the image as it was; one that breaks
// off in its rows (a stream that claims more bytes than it gives) leaves it
// empty with its key as it was.
TEST_F(BmpSurfaceRead, AFileThatDoesNotReadLeavesNoHalfBuiltImage) {
    const std::string rows = RandomRows(10, 4, 24, 5);
    const std::string whole = MakeBmp(10, 4, 24, "", rows, false);
    const std::string refused[] = {"", "BX" + whole.substr(2), whole.substr(0, whole.size() - 1),
                                   MakeBmp(10, 4, 16, "", rows, false)};
    ASSERT_EQ(LoadBmpFile(imagetest::FixturePath("images", "pil_24bit.bmp").c_str(), 0x8000FF, direct_),
              BmpToSurface::kBuilt);
    const uint16_t* pixels = direct_.pixels;
    const int32_t width = direct_.width;
    const uint16_t key = direct_.key;
    for (const std::string& bytes : refused) {
        testsupport::WriteFile(dir_.File("refused.bmp"), bytes);
        EXPECT_EQ(LoadBmpFile(dir_.File("refused.bmp").c_str(), kNoKeyColour, direct_), BmpToSurface::kNotRead);
        EXPECT_EQ(direct_.pixels, pixels);
        EXPECT_EQ(direct_.width, width);
        EXPECT_EQ(direct_.key, key);
    }

    // A stream whose end lies 100 bytes past what it gives.
    struct Cut {
        std::string bytes;
        off64_t at = 0;
    } cut{whole.substr(0, whole.size() - 100)};
    cookie_io_functions_t io{};
    io.read = [](void* c, char* buffer, size_t size) -> ssize_t {
        Cut& s = *static_cast<Cut*>(c);
        const off64_t left = std::max<off64_t>(static_cast<off64_t>(s.bytes.size()) - s.at, 0);
        const size_t n = std::min(size, static_cast<size_t>(left));
        std::memcpy(buffer, s.bytes.data() + s.at, n);
        s.at += static_cast<off64_t>(n);
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* c, off64_t* offset, int whence) -> int {
        Cut& s = *static_cast<Cut*>(c);
        const off64_t end = static_cast<off64_t>(s.bytes.size()) + 100;
        s.at = *offset + (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.at : end);
        *offset = s.at;
        return 0;
    };
    FILE* stream = fopencookie(&cut, "rb", io);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadBmpFile(stream, 0x8000FF, direct_), BmpToSurface::kNotRead);
    std::fclose(stream);
    EXPECT_FALSE(direct_.HasPixels());
    EXPECT_EQ(direct_.width, 0);
    EXPECT_EQ(direct_.height, 0);
    EXPECT_EQ(direct_.key, key);
}

// Without upper memory for the pixels: "Out of memory" and an empty image.
TEST_F(BmpSurfaceRead, ShortUpperMemoryLeavesTheImageEmpty) {
    std::vector<void*> taken;
    ::testing::internal::CaptureStdout();
    for (uint32_t size : {64 * 1024, 1024}) {
        while (void* block = UpperMalloc(size)) taken.push_back(block);
    }
    ::testing::internal::GetCapturedStdout();  // the allocator's own complaints
    ::testing::internal::CaptureStdout();
    const BmpToSurface result =
        LoadBmpFile(imagetest::FixturePath("images", "pil_24bit.bmp").c_str(), kNoKeyColour, direct_);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    for (void* block : taken) UpperFree(block);
    EXPECT_EQ(result, BmpToSurface::kNoMemory);
    EXPECT_NE(printed.find("Out of memory\n"), std::string::npos) << printed;
    EXPECT_FALSE(direct_.HasPixels());
    EXPECT_EQ(direct_.width, 0);
}

}  // namespace
