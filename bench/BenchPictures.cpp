/*
 * Builds the benchmark pictures in a fresh temporary folder. Each picture is generated pixel by
 * pixel as BGRA from a fixed-seed linear congruential generator, so every run writes the same
 * bytes. It is saved as PNG through libpng's simplified writer, and the card and the background
 * are also saved as 24-bit BMP by a hand-built header writer. Pictures() constructs one
 * BenchPictures on its first call, and that constructor writes all three pictures before any path
 * is handed out. The destructor removes the folder at exit, and any failure to create the folder
 * or write a file aborts the process.
 */
#include "BenchPictures.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

enum class Kind { Card, Background, Font };

// Fields not set stay zero from the vector's initialisation, so the compression field reads as
// uncompressed; the alpha byte of each BGRA pixel is dropped.
void WriteBmp(const std::string& path, const std::vector<uint8_t>& bgra, int w, int h) {
    // Rows are padded to a multiple of 4 bytes: w = 64 gives 192 bytes as is, while w = 5 gives
    // 15, rounded up to 16.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) / 4 * 4;
    const uint32_t dataBytes = stride * static_cast<uint32_t>(h);
    std::vector<uint8_t> file(54 + dataBytes);
    // Stores v little-endian, as the BMP format requires.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    // Offset 2 holds the whole file size, 10 the 54-byte offset of the pixels, and 14 the 40-byte
    // info header size.
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // A positive height declares the rows bottom-up, which is why the loop below writes row y at h
    // - 1 - y.
    put32(22, static_cast<uint32_t>(h));
    file[26] = 1;   // planes
    file[28] = 24;  // bits a pixel
    put32(34, dataBytes);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &file[54 + static_cast<size_t>(h - 1 - y) * stride];  // bottom-up
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = bgra[(static_cast<size_t>(y) * w + x) * 4 + c];
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    // Opening, a short write or a failed close all abort; the benchmarks cannot run without the
    // file.
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) std::abort();
}

// One generator step is taken per pixel even for kinds that ignore the noise. The buffer is saved
// as PNG at path, and its BMP twin goes beside it.
void WritePicture(const std::string& path, int w, int h, Kind kind) {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
            seed = seed * 1103515245u + 12345u;
            // The top 4 bits of the state, so noise runs from 0 to 15.
            const int noise = static_cast<int>(seed >> 28);
            if (kind == Kind::Card) {
                // A 3 x 3 block at each of the four corners is transparent.
                const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                // A disc of radius about 17.3 (the square root of 300) centred at (32, 44).
                const bool figure = (x - 32) * (x - 32) + (y - 44) * (y - 44) < 300;
                p[0] = figure ? 40 : 255;
                p[1] = figure ? 30 : 255;
                p[2] = figure ? 200 : 255;
                p[3] = corner ? 0 : 255;
            } else if (kind == Kind::Background) {
                // The uint8_t cast wraps: at x = 319, w = 320 the value is 254, plus noise 15
                // gives 269, which becomes 13.
                p[0] = static_cast<uint8_t>(x * 255 / w + noise);
                p[1] = static_cast<uint8_t>(y * 200 / h + noise);
                p[2] = static_cast<uint8_t>((x + y) / 3 + noise);
                p[3] = 255;
            } else {
                // Strokes fall on column 2 of each 7-wide cell or row 5 of each 11-high cell,
                // leaving column 6 and rows 0 and 1 of every cell empty.
                const bool stroke = (x % 7 == 2 || y % 11 == 5) && x % 7 != 6 && y % 11 > 1;
                p[0] = p[1] = p[2] = 230;
                p[3] = stroke ? 255 : 0;
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    // A row stride of 0 lets libpng take rows as packed at w * 4 bytes.
    if (!png_image_write_to_file(&image, path.c_str(), 0, bgra.data(), 0, nullptr)) std::abort();
    // path must end in a four-character extension such as ".png" for this swap.
    const std::string bmpPath = path.substr(0, path.size() - 4) + ".bmp";
    if (kind == Kind::Background) WriteBmp(bmpPath, bgra, w, h);
    if (kind == Kind::Card) {
        // The BMP card has the sprites' key colour (red 255, green 0, blue
        // 128) where the PNG card is transparent.
        for (size_t i = 0; i < bgra.size(); i += 4) {
            // Only the card's corner blocks have alpha 0.
            if (bgra[i + 3] == 0) {
                bgra[i] = 128;
                bgra[i + 1] = 0;
                bgra[i + 2] = 255;
            }
        }
        WriteBmp(bmpPath, bgra, w, h);
    }
}

}  // namespace

BenchPictures::BenchPictures() {
    char pattern[] = "/tmp/gp2xbench.XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so pattern has to be a writable array.
    if (!mkdtemp(pattern)) std::abort();
    dir_ = pattern;
    WritePicture(Path("card.png"), 64, 89, Kind::Card);
    WritePicture(Path("background.png"), 320, 240, Kind::Background);
    WritePicture(Path("font.png"), 112, 88, Kind::Font);
}

BenchPictures::~BenchPictures() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(dir_, ec);
}

const BenchPictures& Pictures() {
    // Built on the first call, with thread-safe static initialisation, and destroyed at exit.
    static BenchPictures pictures;
    return pictures;
}
