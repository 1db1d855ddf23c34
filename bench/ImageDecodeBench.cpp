// Image loads beside plain decodes of the same files, measured in turns in
// the same run: a card (64 x 89) and a background (320 x 240), each as PNG
// and as 24-bit BMP, into an RgbaImage and into a sprite or background slot
// (the slots take BMP files straight into the screen's format), PNG beside
// libpng's own decode to RGBA, BMP beside a plain decoder that reads the
// whole file and turns its rows into RGBA.
// Counters as InTurns gives them: CPU milliseconds of each a load, their
// ratio and the minor page faults each takes.
// The background slot loads go through several layouts of memory in turn,
// one an iteration, the reference alike (kSlotLayouts below): the load's
// figure once moved with malloc's settings (a fresh heap buffer's page
// faults), and a loop's speed can hang on where its buffers lie, so one
// layout would measure where malloc put a buffer, not what the code does.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "BenchScreen.h"
#include "InTurns.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/UpperMemory.h"

namespace {

// libpng's simplified reader decoding the file to RGBA into a buffer that
// stays from one call to the next.
bool LibpngDecode(const std::string& path, std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

// A plain decoder of uncompressed 24-bit BMP files with a 40-byte header:
// the whole file in one read, then the rows (bottom-up) into RGBA. Both
// buffers stay from one call to the next; the file and the pixels start
// shift bytes into them.
bool PlainBmpDecode(const std::string& path, std::vector<uint8_t>& buffer, std::vector<uint8_t>& pixels,
                    size_t shift = 0) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    std::fseek(in, 0, SEEK_END);
    const size_t size = static_cast<size_t>(std::ftell(in));
    buffer.resize(size + shift);
    uint8_t* const file = buffer.data() + shift;
    std::fseek(in, 0, SEEK_SET);
    const bool read = std::fread(file, 1, size, in) == size;
    std::fclose(in);
    if (!read || size < 54) return false;
    auto get32 = [&](size_t at) {
        return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8 | uint32_t{file[at + 2]} << 16 |
               uint32_t{file[at + 3]} << 24;
    };
    const uint32_t offset = get32(10), w = get32(18), h = get32(22);
    const size_t stride = (size_t{w} * 3 + 3) / 4 * 4;
    if (offset + stride * h > size) return false;
    pixels.resize(size_t{w} * h * 4 + shift);
    uint8_t* const rgba = pixels.data() + shift;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* in = &file[offset + (h - 1 - y) * stride];
        uint8_t* out = &rgba[size_t{y} * w * 4];
        for (uint32_t x = 0; x < w; ++x, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    return true;
}

void PngIntoRgbaImage(benchmark::State& state, const char* name) {
    const std::string path = Pictures().Path(name);
    std::vector<uint8_t> rgba;
    InTurns(
        state, "load",
        [&] {
            RgbaImage picture;
            return picture.LoadPng(path.c_str(), kNoKeyColour) == 1;
        },
        "libpng", [&] { return LibpngDecode(path, rgba); });
}

void BmpIntoRgbaImage(benchmark::State& state, const char* name) {
    const std::string path = Pictures().Path(name);
    std::vector<uint8_t> file, rgba;
    InTurns(
        state, "load",
        [&] {
            RgbaImage picture;
            return picture.LoadBmp(path.c_str(), kNoKeyColour) == 1;
        },
        "plain", [&] { return PlainBmpDecode(path, file, rgba); });
}

// Reference decoders for the slot loads: libpng for PNG files, the plain
// decoder for BMP files.
struct Reference {
    explicit Reference(bool png) : png(png) {}
    const char* Name() const { return png ? "libpng" : "plain"; }
    bool Decode(const std::string& path, size_t shift = 0) {
        return png ? LibpngDecode(path, rgba) : PlainBmpDecode(path, file, rgba, shift);
    }
    bool png;
    std::vector<uint8_t> file, rgba;
};

void LoadSpriteSlot(benchmark::State& state, const char* name, bool png) {
    const std::string path = Pictures().Path(name);
    OpenGLRainbows& screen = BenchScreen();
    Reference reference(png);
    InTurns(
        state, "load", [&] { return screen.LoadSprite(1000, path.c_str(), kDefaultSpriteKey) == 1; },
        reference.Name(), [&] { return reference.Decode(path); });
}

// Layout n of kSlotLayouts: the heap's next blocks and the slot in upper
// memory moved by HeapShift and UpperShift bytes (a block held over the
// load, a run of pages taken before the slot's), the reference's file and
// pixels by HeapShift bytes into their buffers. The shifts differ in their
// low 12 bits, so that every pair of the load's and the reference's
// buffers meets at a new distance modulo 4096.
constexpr int kSlotLayouts = 4;
size_t HeapShift(int n) { return 64 + static_cast<size_t>(n) * 1040; }
uint32_t UpperShift(int n) { return static_cast<uint32_t>(n + 1) * 1024; }

void LoadBackgroundSlot(benchmark::State& state, const char* name, bool png) {
    const std::string path = Pictures().Path(name);
    OpenGLRainbows& screen = BenchScreen();
    Reference reference(png);
    int ours = 0, theirs = 0;
    InTurns(
        state, "load",
        [&] {
            const int n = ours++ % kSlotLayouts;
            screen.FreeBackground(1);
            void* upper = UpperMalloc(UpperShift(n));
            std::vector<uint8_t> heap(HeapShift(n));
            benchmark::DoNotOptimize(heap.data());
            const bool loaded = screen.LoadBackground(1, path.c_str()) == 1;
            if (upper) UpperFree(upper);
            return loaded;
        },
        reference.Name(), [&] { return reference.Decode(path, HeapShift(theirs++ % kSlotLayouts)); });
}

}  // namespace

BENCHMARK_CAPTURE(PngIntoRgbaImage, card_64x89_vs_libpng, "card.png");
BENCHMARK_CAPTURE(PngIntoRgbaImage, background_320x240_vs_libpng, "background.png");
BENCHMARK_CAPTURE(BmpIntoRgbaImage, background_320x240_vs_plain_decoder, "background.bmp");
BENCHMARK_CAPTURE(BmpIntoRgbaImage, card_64x89_vs_plain_decoder, "card.bmp");
BENCHMARK_CAPTURE(LoadSpriteSlot, card_64x89_png_vs_libpng, "card.png", true);
BENCHMARK_CAPTURE(LoadSpriteSlot, card_64x89_bmp_vs_plain_decoder, "card.bmp", false);
BENCHMARK_CAPTURE(LoadBackgroundSlot, background_320x240_png_vs_libpng, "background.png", true);
BENCHMARK_CAPTURE(LoadBackgroundSlot, background_320x240_bmp_vs_plain_decoder, "background.bmp", false);
