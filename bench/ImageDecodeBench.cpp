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

#include "BenchPictures.h"
#include "gfx2d/RgbaImage.h"

namespace {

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
