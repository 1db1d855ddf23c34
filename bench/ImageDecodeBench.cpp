// Time to load a PNG card (64 x 89) and a PNG background (320 x 240) into an
// RgbaImage, beside libpng's own decode of the same files to RGBA.
#include <benchmark/benchmark.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx2d/PngWriter.h"
#include "gfx2d/RgbaImage.h"

namespace {

// The pictures, written once into a private folder that goes at exit.
class BenchPictures {
public:
    BenchPictures() {
        char pattern[] = "/tmp/gp2ximagebench.XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir_ = pattern;
        Write("card.png", 64, 89, true);
        Write("background.png", 320, 240, false);
    }
    ~BenchPictures() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }

private:
    // A card: white with rounded transparent corners and a coloured figure;
    // a background: smooth colour with some noise, as photographs have.
    void Write(const char* name, int w, int h, bool card) {
        std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
        uint32_t seed = 7;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
                seed = seed * 1103515245u + 12345u;
                const int noise = static_cast<int>(seed >> 28);
                if (card) {
                    const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                    const bool figure = (x - 32) * (x - 32) + (y - 44) * (y - 44) < 300;
                    p[0] = figure ? 40 : 255;
                    p[1] = figure ? 30 : 255;
                    p[2] = figure ? 200 : 255;
                    p[3] = corner ? 0 : 255;
                } else {
                    p[0] = static_cast<uint8_t>(x * 255 / w + noise);
                    p[1] = static_cast<uint8_t>(y * 200 / h + noise);
                    p[2] = static_cast<uint8_t>((x + y) / 3 + noise);
                    p[3] = 255;
                }
            }
        }
        if (!SavePngRgba(Path(name).c_str(), bgra.data(), w, h)) std::abort();
    }

    std::string dir_;
};

const BenchPictures& Pictures() {
    static BenchPictures pictures;
    return pictures;
}

void LoadPngIntoRgbaImage(benchmark::State& state, const char* name) {
    const std::string path = Pictures().Path(name);
    RgbaImage picture;
    for (auto _ : state) {
        if (!picture.LoadPng(path.c_str(), kNoKeyColour)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(picture.pixels());
    }
}

// libpng's simplified reader decoding the same file to RGBA.
void LibpngDecode(benchmark::State& state, const char* name) {
    const std::string path = Pictures().Path(name);
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) state.SkipWithError("libpng failed");
        image.format = PNG_FORMAT_RGBA;
        buffer.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(LoadPngIntoRgbaImage, card_64x89, "card.png");
BENCHMARK_CAPTURE(LibpngDecode, card_64x89, "card.png");
BENCHMARK_CAPTURE(LoadPngIntoRgbaImage, background_320x240, "background.png");
BENCHMARK_CAPTURE(LibpngDecode, background_320x240, "background.png");
