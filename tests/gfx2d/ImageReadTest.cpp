// Reading BMP and PNG files, checked against independent readers: the
// fixtures are made by PIL, ImageMagick and byte by byte (once per build,
// by image_fixtures.py), and PIL decodes each of them to the pixels the
// readers must give.
#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "gfx2d/BmpReader.h"
#include "gfx2d/ImageFileReader.h"
#include "gfx2d/PngReader.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

using imagetest::RawPicture;
using testsupport::TempDir;
using testsupport::WriteFile;

// ---------------------------------------------------------------------------
// Fixtures made by the build; the tests only read them.

struct FixtureEntry {
    std::string file;
    // Set when the manifest's verdict word is "ok". Any other word means the readers must refuse
    // the file.
    bool accepted;
    std::string expected;  // decoded by PIL, for accepted files
};

class ImageFixtures : public ::testing::Test {
protected:
    // manifest.txt has one line per fixture: the file name, the verdict and the file of expected
    // pixels. It is read once per suite into the shared static entries_.
    static void SetUpTestSuite() {
        std::istringstream manifest(testsupport::ReadFile(Path("manifest.txt")));
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            FixtureEntry e;
            std::string verdict;
            // A line with fewer fields leaves the later strings empty; a line with only a name
            // gets no "ok" verdict.
            fields >> e.file >> verdict >> e.expected;
            e.accepted = verdict == "ok";
            entries_.push_back(e);
        }
    }
    // entries_ is static and shared with the derived PngFiles suite, which runs SetUpTestSuite
    // again. Clearing it here keeps that second read from doubling every entry.
    static void TearDownTestSuite() { entries_.clear(); }
    static std::string Path(const std::string& file) { return imagetest::FixturePath("images", file); }
    // Matches the suffix by plain comparison, so the case of the extension must agree.
    static bool EndsWith(const std::string& s, const char* tail) {
        size_t n = std::strlen(tail);
        return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
    }
    // Finds the entry by exact file name. An unknown name records a failure and returns an empty
    // RawPicture.
    static RawPicture Expected(const std::string& file) {
        for (const FixtureEntry& e : entries_) {
            if (e.file == file) return imagetest::ReadExpected(Path(e.expected));
        }
        ADD_FAILURE() << "no fixture " << file;
        return {};
    }

    // Loads every fixture of one kind with loader and compares.
    template <typename Loader>
    static void CheckAll(const char* extension, Loader loader) {
        // Counting makes an empty or mistyped manifest fail rather than pass with nothing checked.
        int checked = 0;
        for (const FixtureEntry& e : entries_) {
            if (!EndsWith(e.file, extension)) continue;
            SCOPED_TRACE(e.file);
            ++checked;
            RgbaImage picture;
            // Each loader returns 1 when it takes the file and 0 when it refuses it.
            const int result = loader(picture, Path(e.file).c_str());
            if (!e.accepted) {
                // For a refused file only the result is checked, not what is left in the picture.
                EXPECT_EQ(result, 0);
                continue;
            }
            // ASSERT returns from CheckAll, so one failed load stops the rest of that kind.
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(imagetest::SamePicture(picture, imagetest::ReadExpected(Path(e.expected))));
        }
        EXPECT_GT(checked, 0) << "no fixtures for " << extension;
    }

    static std::vector<FixtureEntry> entries_;
};

std::vector<FixtureEntry> ImageFixtures::entries_;

TEST_F(ImageFixtures, BmpFilesMatchPil) {
    // kNoKeyColour clears no pixel, so the result must match the PIL pixels exactly.
    CheckAll(".bmp", [](RgbaImage& p, const char* path) { return p.LoadBmp(path, kNoKeyColour); });
}

TEST_F(ImageFixtures, PngFilesMatchPil) {
    CheckAll(".png", [](RgbaImage& p, const char* path) { return p.LoadPng(path, kNoKeyColour); });
}

TEST_F(ImageFixtures, EitherKindLoadsThroughTheCommonReader) {
    // The common reader must give the same results as each format's own reader on every fixture of
    // that kind.
    CheckAll(".bmp", [](RgbaImage& p, const char* path) { return LoadImageFile(p, path, kNoKeyColour); });
    CheckAll(".png", [](RgbaImage& p, const char* path) { return LoadImageFile(p, path, kNoKeyColour); });
}

// The key clears matching pixels of BMP files and of three-channel PNG
// files; PNG files with alpha and grey PNG files keep every pixel.
TEST_F(ImageFixtures, KeyColourClearsMatchingPixels) {
    struct KeyCase {
        const char* file;
        bool keyApplies;
    };
    for (KeyCase c : {KeyCase{"pil_24bit.bmp", true}, KeyCase{"bmp2_8bit.bmp", true}, KeyCase{"rgb.png", true},
                      KeyCase{"palette8.png", true}, KeyCase{"rgba.png", false}, KeyCase{"grey8.png", false}}) {
        SCOPED_TRACE(c.file);
        RawPicture expected = Expected(c.file);
        ASSERT_GT(expected.rgba.size(), 40u);
        // rgba holds four bytes per pixel in R, G, B, A order; the size check ensures pixel 9
        // exists.
        const auto* first = reinterpret_cast<const uint8_t*>(expected.rgba.data() + 36);  // pixel (9, 0)
        const uint8_t r = first[0], g = first[1], b = first[2];
        // R goes in the low byte, then G, then B. For example, R 0x12, G 0x34, B 0x56 give key
        // 0x563412.
        const int32_t key = r | g << 8 | b << 16;
        int cleared = 0;
        for (size_t i = 0; i < expected.rgba.size(); i += 4) {
            auto* px = reinterpret_cast<uint8_t*>(&expected.rgba[i]);
            // A keyed pixel loses all four bytes, alpha included.
            if (c.keyApplies && px[0] == r && px[1] == g && px[2] == b) {
                std::memset(px, 0, 4);
                ++cleared;
            }
        }
        EXPECT_EQ(cleared > 0, c.keyApplies);
        RgbaImage picture;
        // The colour of pixel (9, 0) is used as the key, so in every file where the key applies it
        // clears at least that pixel.
        ASSERT_EQ(LoadImageFile(picture, Path(c.file).c_str(), key), 1);
        EXPECT_TRUE(imagetest::SamePicture(picture, expected));
    }
}

TEST_F(ImageFixtures, FailedBmpReadEmptiesThePictureFailedPngReadKeepsIt) {
    // rgb.png loads first, so it can be checked that the failed PNG read leaves those pixels in
    // place.
    RgbaImage picture;
    ASSERT_EQ(picture.LoadPng(Path("rgb.png").c_str(), kNoKeyColour), 1);
    EXPECT_EQ(picture.LoadPng(Path("grey_alpha.png").c_str(), kNoKeyColour), 0);
    EXPECT_TRUE(imagetest::SamePicture(picture, Expected("rgb.png")));
    // A PNG file given to LoadBmp is refused, and the BMP reader frees the array and zeroes the
    // sizes.
    EXPECT_EQ(picture.LoadBmp(Path("rgb.png").c_str(), kNoKeyColour), 0);
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);
    EXPECT_EQ(picture.capacity(), 0);
    EXPECT_EQ(picture.pixels(), nullptr);
}

// ---------------------------------------------------------------------------
// Hand-made BMP files.

void Put16(std::string& s, uint32_t v) {
    // Appends the low 16 bits in little-endian order, the byte order of BMP fields.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}
// Low half first, so the four bytes come out least significant first.
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

struct BmpLayout {
    // 40 is the info header. 12 switches MakeBmp to the short core layout with 16-bit sizes;
    // anything larger is padded with zeros.
    uint32_t headerSize = 40;
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t compression = 0;
    std::string table;              // bytes between the headers and the rows
    std::string rows;               // pixel data as stored
    int64_t dataOffset = -1;        // default: where the rows begin
    bool rowsFromStride = true;     // rows empty: fill stride x |height| bytes
};

std::string MakeBmp(BmpLayout s) {
    if (s.rows.empty() && s.rowsFromStride) {
        // Each row is rounded up to 4 bytes. For 24 bits and width 3: 72 + 31 = 103, 103 / 32 = 3,
        // 3 * 4 = 12 bytes.
        int64_t stride = (int64_t{s.bits} * s.width + 31) / 32 * 4;
        // The magnitude is taken in 64 bits, so INT_MIN does not overflow.
        int64_t h = s.height < 0 ? -int64_t{s.height} : s.height;
        // Rows are filled with 0x5A only under a million bytes, so a file claiming a huge size
        // carries no rows at all.
        if (stride > 0 && stride * h < 1000000) s.rows.assign(static_cast<size_t>(stride * h), '\x5A');
    }
    std::string header;
    // The core header is the size, then 16-bit width and height, planes 1 and the bit count.
    if (s.headerSize == 12) {
        Put32(header, 12);
        Put16(header, static_cast<uint32_t>(s.width));
        Put16(header, static_cast<uint32_t>(s.height));
        Put16(header, 1);
        Put16(header, s.bits);
    } else {
        Put32(header, s.headerSize);
        Put32(header, static_cast<uint32_t>(s.width));
        Put32(header, static_cast<uint32_t>(s.height));
        Put16(header, 1);
        Put16(header, s.bits);
        Put32(header, s.compression);
        // The fields so far take 20 bytes, and five zero 32-bit fields bring the header to 40.
        for (int i = 0; i < 5; ++i) Put32(header, 0);
        if (s.headerSize > 40) header.append(s.headerSize - 40, '\0');
    }
    // Cut to 32 bits, so a dataOffset of 0xFFFFFFFF is written as is.
    const uint32_t offset = static_cast<uint32_t>(s.dataOffset >= 0 ? s.dataOffset
                                                                     : 14 + header.size() + s.table.size());
    std::string file = "BM";
    // The file size field counts the 14-byte file header, the info header, the table and the rows.
    Put32(file, static_cast<uint32_t>(14 + header.size() + s.table.size() + s.rows.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + header + s.table + s.rows;
}

class BmpFiles : public ::testing::Test {
protected:
    // Loads bytes as a BMP file; a failed read must leave the picture empty.
    int Load(const std::string& bytes, RgbaImage& picture, int32_t key = kNoKeyColour) {
        // Every call rewrites the same path, so each case replaces the one before.
        WriteFile(dir_.File("picture.bmp"), bytes);
        return picture.LoadBmp(dir_.File("picture.bmp").c_str(), key);
    }
    TempDir dir_;
};

TEST_F(BmpFiles, HostileFilesFailCleanly) {
    // Starts from the default valid layout and applies one change.
    auto with = [](std::function<void(BmpLayout&)> change) {
        BmpLayout s;
        change(s);
        return MakeBmp(s);
    };
    // A 3 x 2 picture at 24 bits: 14 + 40 + 12 * 2 = 78 bytes.
    const std::string valid = MakeBmp({});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"one letter", "B"},
        {"second letter not M", "BX" + valid.substr(2)},
        {"cut in the file header", valid.substr(0, 9)},
        {"cut in the info header", valid.substr(0, 30)},
        {"header size 108", with([](BmpLayout& s) { s.headerSize = 108; })},
        {"header size 124", with([](BmpLayout& s) { s.headerSize = 124; })},
        {"header size 0", with([](BmpLayout& s) { s.headerSize = 0; })},
        {"width 0", with([](BmpLayout& s) { s.width = 0; })},
        {"negative width", with([](BmpLayout& s) { s.width = -3; })},
        {"height 0", with([](BmpLayout& s) { s.height = 0; })},
        {"height INT_MIN", with([](BmpLayout& s) { s.height = INT_MIN; })},
        {"width 32768", with([](BmpLayout& s) { s.width = 32768; })},
        {"height 32768", with([](BmpLayout& s) { s.height = 32768; })},
        {"height -32768", with([](BmpLayout& s) { s.height = -32768; })},
        {"width INT_MAX", with([](BmpLayout& s) { s.width = INT_MAX; })},
        {"core header width 40000", with([](BmpLayout& s) { s.headerSize = 12; s.width = 40000; })},
        {"area past the cap", with([](BmpLayout& s) { s.width = 32767; s.height = 32767; })},
        {"rows shorter than the header says", with([](BmpLayout& s) { s.width = 2000; s.height = 2000; s.rowsFromStride = false; s.rows = "xyz"; })},
        {"rows one byte short", valid.substr(0, valid.size() - 1)},
        {"16 bits a pixel", with([](BmpLayout& s) { s.bits = 16; })},
        {"2 bits a pixel", with([](BmpLayout& s) { s.bits = 2; })},
        {"0 bits a pixel", with([](BmpLayout& s) { s.bits = 0; })},
        {"core header 48 bits, table past the end", with([](BmpLayout& s) { s.headerSize = 12; s.bits = 48; s.dataOffset = 100000; })},
        {"core header 32 bits, table past the end", with([](BmpLayout& s) { s.headerSize = 12; s.bits = 32; s.dataOffset = 100000; })},
        {"data offset 0xFFFFFFFF", with([](BmpLayout& s) { s.dataOffset = 0xFFFFFFFF; })},
        {"8 bits without a palette", with([](BmpLayout& s) { s.bits = 8; })},
        {"1 bit, core header, no palette", with([](BmpLayout& s) { s.headerSize = 12; s.bits = 1; })},
        {"8 bits, palette of 3 bytes", with([](BmpLayout& s) { s.bits = 8; s.table = "abc"; })},
        {"4 bits, palette cut short", with([](BmpLayout& s) { s.headerSize = 12; s.bits = 4; s.table = std::string(20, '\1'); s.rows = "ab"; })},
        {"RLE8 compression", with([](BmpLayout& s) { s.bits = 8; s.compression = 1; s.table = std::string(1024, '\7'); })},
        {"RLE4 compression", with([](BmpLayout& s) { s.bits = 4; s.compression = 2; s.table = std::string(64, '\7'); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage picture;
        // The picture is given an array first, so the test shows that a refused read frees an
        // existing array.
        ASSERT_TRUE(picture.Resize(4, 4));
        EXPECT_EQ(Load(c.bytes, picture), 0);
        EXPECT_EQ(picture.pixels(), nullptr);
        EXPECT_EQ(picture.width(), 0);
        EXPECT_EQ(picture.capacity(), 0);
        // Neither reader takes it.
        EXPECT_EQ(LoadImageFile(picture, dir_.File("picture.bmp").c_str(), kNoKeyColour), 0);
    }
    RgbaImage picture;
    EXPECT_EQ(Load(valid, picture), 1) << "the unchanged file loads";
    // A file that does not exist is refused.
    EXPECT_EQ(picture.LoadBmp(dir_.File("no such file.bmp").c_str(), kNoKeyColour), 0);
    // A name of 2000 characters is refused.
    EXPECT_EQ(picture.LoadBmp(std::string(2000, 'a').c_str(), kNoKeyColour), 0) << "name too long";
}

// Indexes past the colours a file gives read black; a palette longer than
// 256 entries is passed over.
TEST_F(BmpFiles, PaletteIndexesPastThePaletteReadBlack) {
    BmpLayout s;
    s.width = 4;
    s.height = 1;
    s.bits = 8;
    s.table = std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);  // two entries: B, G, R, 0
    // Indexes 0 and 1 name palette entries; 2 and 255 are past the two given.
    s.rows = std::string("\x00\x01\x02\xFF", 4);
    RgbaImage picture;
    ASSERT_EQ(Load(MakeBmp(s), picture), 1);
    // Stored B, G, R come out as R, G, B with alpha 255, and the indexes past the palette give
    // opaque black.
    const uint8_t want[] = {0x30, 0x20, 0x10, 255, 0x60, 0x50, 0x40, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(picture.pixels(), want, sizeof want), 0);

    // Byte 2 is the R of entry 0 because entries are stored B, G, R, 0. Entry 1 stays all zero and
    // reads black.
    s.table = std::string(300 * 4, '\0');  // 300 entries, the first one red
    s.table[2] = '\xFF';
    s.rows = std::string("\x00\x01\x00\x01", 4);
    ASSERT_EQ(Load(MakeBmp(s), picture), 1);
    const uint8_t want2[] = {255, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(picture.pixels(), want2, sizeof want2), 0);
}

// Key 0xFF00FF matches the stored bytes B=255, G=0, R=255; key -1 matches
// nothing, not even a pixel whose bytes are all 255.
TEST_F(BmpFiles, KeyMatchesTheColourNumber) {
    BmpLayout s;
    s.width = 3;
    s.height = 1;
    // Three pixels of 3 bytes each, then 3 bytes of padding to the 12-byte stride: B255 G0 R255,
    // then white, then pure red.
    s.rows = std::string("\xFF\x00\xFF\xFF\xFF\xFF\x00\x00\xFF\x00\x00\x00", 12);
    RgbaImage picture;
    // Only the first pixel matches 0xFF00FF (R 0xFF, G 0x00, B 0xFF), and it becomes all zero,
    // alpha included.
    ASSERT_EQ(Load(MakeBmp(s), picture, 0xFF00FF), 1);
    const uint8_t keyed[] = {0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255};
    EXPECT_EQ(std::memcmp(picture.pixels(), keyed, sizeof keyed), 0);
    // Without a key, every pixel keeps its colour and gets alpha 255.
    ASSERT_EQ(Load(MakeBmp(s), picture, kNoKeyColour), 1);
    const uint8_t plain[] = {255, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255};
    EXPECT_EQ(std::memcmp(picture.pixels(), plain, sizeof plain), 0);
}

// ---------------------------------------------------------------------------
// Hostile PNG files, made from a valid one.

struct PngChunk {
    // The byte offset of the chunk's length field; the type follows at +4 and the data at +8.
    size_t offset;  // of the length field
    // The length of the chunk's data, not counting its 12 bytes of length, type and CRC.
    uint32_t length;
    std::string type;
};

// Reads the big-endian 32-bit fields PNG uses.
uint32_t Get32Be(const std::string& s, size_t at) {
    return uint32_t{static_cast<uint8_t>(s[at])} << 24 | uint32_t{static_cast<uint8_t>(s[at + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(s[at + 2])} << 8 | uint32_t{static_cast<uint8_t>(s[at + 3])};
}

void Set32Be(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Walks the chunks from byte 8, past the signature, while a full 12-byte frame still fits.
std::vector<PngChunk> Chunks(const std::string& png) {
    std::vector<PngChunk> out;
    // A length running past the end just ends the walk on the next check.
    for (size_t at = 8; at + 12 <= png.size();) {
        PngChunk c{at, Get32Be(png, at), png.substr(at + 4, 4)};
        out.push_back(c);
        at += 12 + c.length;
    }
    return out;
}

// Recomputes the CRC of the chunk at offset.
void FixCrc(std::string& png, const PngChunk& c) {
    // The CRC covers the type and the data, c.length + 4 bytes starting at the type.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + c.offset + 4), c.length + 4);
    // It is written right after the data.
    Set32Be(png, c.offset + 8 + c.length, static_cast<uint32_t>(crc));
}

class PngFiles : public ImageFixtures {
protected:
    // Writes the bytes to one scratch path and returns that path for the readers.
    std::string Write(const std::string& bytes) {
        WriteFile(scratch_.File("picture.png"), bytes);
        return scratch_.File("picture.png");
    }
    TempDir scratch_;
};

TEST_F(PngFiles, HostileFilesFailCleanly) {
    const std::string valid = testsupport::ReadFile(Path("rgba.png"));
    const std::vector<PngChunk> chunks = Chunks(valid);
    // IHDR, at least one IDAT and an end chunk are needed for the cases below.
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks[0].type, "IHDR");
    const PngChunk ihdr = chunks[0];
    PngChunk idat{};
    // If there are several IDAT chunks, the last one is kept.
    for (const PngChunk& c : chunks) {
        if (c.type == "IDAT") idat = c;
    }
    ASSERT_EQ(idat.type, "IDAT");

    // Applies a change to IHDR and then recomputes its CRC, so only the intended field is wrong.
    // Width sits at +8, height at +12, bit depth at +16, colour type at +17 and interlace at +20.
    auto header = [&](std::function<void(std::string&)> change) {
        std::string s = valid;
        change(s);
        FixCrc(s, ihdr);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool headerReads;  // the damage shows only while the rows are read
    };
    std::string garbageIdat = valid;
    // The IDAT data is filled with 0xFF but given a correct CRC, so the failure has to come from
    // inflating the data.
    std::memset(&garbageIdat[idat.offset + 8], 0xFF, idat.length);
    FixCrc(garbageIdat, idat);
    // Removes the whole IDAT chunk, its 12 bytes of frame included.
    std::string noImageData = valid.substr(0, idat.offset) + valid.substr(idat.offset + 12 + idat.length);
    std::string badCrc = valid;
    // Flips one bit of the width without updating the CRC, so only the checksum reveals the
    // change.
    badCrc[ihdr.offset + 8] ^= 1;

    const std::vector<Case> cases = {
        {"empty file", "", false},
        {"signature only", valid.substr(0, 8), false},
        {"not a PNG signature", "\x89PNX" + valid.substr(4), false},
        {"cut in the header", valid.substr(0, 20), false},
        {"header with a wrong CRC", badCrc, false},
        {"width 0", header([&](std::string& s) { Set32Be(s, ihdr.offset + 8, 0); }), false},
        {"width 40000", header([&](std::string& s) { Set32Be(s, ihdr.offset + 8, 40000); }), false},
        {"height 2^31", header([&](std::string& s) { Set32Be(s, ihdr.offset + 12, 0x80000000u); }), false},
        {"area past the cap", header([&](std::string& s) {
             // Each side is below 32768, but the area is past the cap.
             Set32Be(s, ihdr.offset + 8, 30000);
             Set32Be(s, ihdr.offset + 12, 30000);
         }), false},
        {"bit depth 3", header([&](std::string& s) { s[ihdr.offset + 16] = 3; }), false},
        {"colour type 5", header([&](std::string& s) { s[ihdr.offset + 17] = 5; }), false},
        {"interlace method 7", header([&](std::string& s) { s[ihdr.offset + 20] = 7; }), false},
        {"cut in the image data", valid.substr(0, idat.offset + 8 + idat.length / 2), true},
        {"cut after the image data's length", valid.substr(0, idat.offset + 8), true},
        {"image data not deflate", garbageIdat, true},
        {"no image data", noImageData, false},
        {"taller than its image data", header([&](std::string& s) { Set32Be(s, ihdr.offset + 12, 5000); }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        // libpng's complaints stay quiet: the result reports the failure.
        ::testing::internal::CaptureStderr();
        // The damage is found where expected: in the header, or while the
        // rows are read, after OpenPngRead has returned.
        int width = 0, height = 0, channels = 0;
        size_t rowBytes = 0;
        // OpenPngRead returns 1 when the header is taken and fills in the size, bytes per row and
        // channel count.
        const int opened = OpenPngRead(path.c_str(), &width, &height, &rowBytes, &channels);
        EXPECT_EQ(opened, c.headerReads ? 1 : 0);
        if (opened) {
            // The buffer is sized from the reported rowBytes times the height, with one row
            // pointer per row.
            std::vector<uint8_t> buffer(rowBytes * static_cast<size_t>(height));
            std::vector<uint8_t*> rows(static_cast<size_t>(height));
            EXPECT_EQ(PngReadRows(buffer.data(), rows.data()), 0);
        }
        // Called for every case, opened or not.
        PngCloseRead();

        RgbaImage picture;
        // A good picture is loaded first, so it can be checked that the failed LoadPng leaves it
        // in place.
        ASSERT_EQ(picture.LoadPng(Path("grey8.png").c_str(), kNoKeyColour), 1);
        EXPECT_EQ(picture.LoadPng(path.c_str(), kNoKeyColour), 0);
        EXPECT_TRUE(imagetest::SamePicture(picture, Expected("grey8.png"))) << "picture kept";
        // The common reader must also refuse the file, and it leaves width 0, unlike LoadPng on
        // its own.
        EXPECT_EQ(LoadImageFile(picture, path.c_str(), kNoKeyColour), 0);
        EXPECT_EQ(picture.width(), 0);
        // libpng may print warnings, but standard error must stay empty.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    // A later read is not disturbed by the failures before it.
    RgbaImage picture;
    // A good read after all the failures still gives the right pixels.
    ASSERT_EQ(picture.LoadPng(Write(valid).c_str(), kNoKeyColour), 1);
    EXPECT_TRUE(imagetest::SamePicture(picture, Expected("rgba.png")));
}

// A second OpenPngRead releases what the first one left open.
TEST_F(PngFiles, OpeningAgainReleasesTheEarlierFile) {
    int width = 0, height = 0, channels = 0;
    size_t rowBytes = 0;
    ASSERT_EQ(OpenPngRead(Path("rgb.png").c_str(), &width, &height, &rowBytes, &channels), 1);
    EXPECT_EQ(channels, 3);
    // For three channels each row is exactly width * 3 bytes.
    EXPECT_EQ(rowBytes, static_cast<size_t>(width) * 3);
    // A palette with transparency comes out as four channels.
    ASSERT_EQ(OpenPngRead(Path("palette_trns.png").c_str(), &width, &height, &rowBytes, &channels), 1);
    EXPECT_EQ(channels, 4);
    std::vector<uint8_t> buffer(rowBytes * static_cast<size_t>(height));
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    EXPECT_EQ(PngReadRows(buffer.data(), rows.data()), 1);
    PngCloseRead();
    // Closing twice is allowed, and a read with nothing open returns 0.
    PngCloseRead();
    EXPECT_EQ(PngReadRows(buffer.data(), rows.data()), 0) << "nothing open";
}

// ---------------------------------------------------------------------------

TEST(RgbaImageTest, ResizeKeepsALargeEnoughArrayAndZeroesIt) {
    RgbaImage picture;
    ASSERT_TRUE(picture.Resize(8, 8));
    // 8 * 8 * 4 = 256 bytes.
    EXPECT_EQ(picture.capacity(), 256);
    std::memset(picture.pixels(), 0xAB, 256);
    const uint8_t* array = picture.pixels();
    // Shrinking keeps the same array: 3 * 5 * 4 = 60 bytes are cleared, and byte 60 keeps 0xAB.
    ASSERT_TRUE(picture.Resize(3, 5));
    EXPECT_EQ(picture.pixels(), array);
    EXPECT_EQ(picture.capacity(), 256);
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 5);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(picture.pixels()[i], 0) << i;
    EXPECT_EQ(picture.pixels()[60], 0xAB) << "only the bytes in use are cleared";
    ASSERT_TRUE(picture.Resize(9, 8));
    // 9 * 8 * 4 = 288 is more than 256, so the array grows to exactly 288.
    EXPECT_EQ(picture.capacity(), 9 * 8 * 4);

    // Sizes outside the cap leave the picture as it was.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {32768, 1}, {1, 32768}, {4096, 4096}}) {
        // Each side must be from 1 to 32767, and 4096 x 4096 is refused though both sides fit, so
        // there is also an area limit.
        EXPECT_FALSE(picture.Resize(w, h)) << w << "x" << h;
        EXPECT_EQ(picture.width(), 9);
        EXPECT_EQ(picture.height(), 8);
    }
    // 32767 x 1 is within both limits.
    EXPECT_TRUE(picture.Resize(32767, 1));
    RgbaImage moved(std::move(picture));
    EXPECT_EQ(moved.width(), 32767);
    EXPECT_NE(moved.pixels(), nullptr);
    EXPECT_EQ(picture.width(), 0);  // moving empties the source
    EXPECT_EQ(picture.pixels(), nullptr);
    picture = std::move(moved);
    EXPECT_EQ(picture.height(), 1);
    // Free releases the array and zeroes capacity and width.
    picture.Free();
    EXPECT_EQ(picture.pixels(), nullptr);
    EXPECT_EQ(picture.capacity(), 0);
    EXPECT_EQ(picture.width(), 0);
}

}  // namespace
