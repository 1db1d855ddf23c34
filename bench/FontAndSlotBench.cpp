// The screen object's text and image slots: printing a 40-character line
// with the default font and the built-in one, and loading a 64 x 89 PNG card
// into a sprite slot and a 320 x 240 PNG into a background slot (to set
// beside the plain decode timings of ImageDecodeBench).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/PngWriter.h"
#include "gfx2d/RgbaImage.h"
#include "platform/SimSettings.h"

namespace {

constexpr char kLine[] = "ROYAL FLUSH  x250  credit 0123456789 ok!";
static_assert(sizeof kLine - 1 == 40);

// The screen object opened headless, with the pictures the loads read and a
// 7 x 11 font picture like the default one, in a private folder that goes
// at exit.
class BenchScreen {
public:
    BenchScreen() {
        setenv("GP2X_SIM_VIDEO", "headless", 0);
        setenv("GP2X_SIM_CLOCK", "virtual", 0);
        platform::ReloadSimSettings();
        screen_ = new OpenGLRainbows();
        screen_->OpenVideo(nullptr, 320, 240, 0, 60, 0, 0);

        char pattern[] = "/tmp/gp2xslotbench.XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir_ = pattern;
        Write("card.png", 64, 89, Kind::Card);
        Write("background.png", 320, 240, Kind::Background);
        Write("font.png", 112, 88, Kind::Font);
        if (!screen_->LoadFont(0, Path("font.png").c_str())) std::abort();
        screen_->LoadBuiltinFont(1);
    }
    ~BenchScreen() {
        delete screen_;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    OpenGLRainbows& Screen() { return *screen_; }
    std::string Path(const char* name) const { return dir_ + "/" + name; }

private:
    // The pictures of ImageDecodeBench: a card, white with transparent
    // corners and a coloured figure; a background, smooth colour with some
    // noise. The font: light glyph strokes on transparent cells.
    enum class Kind { Card, Background, Font };
    void Write(const char* name, int w, int h, Kind kind) {
        std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
        uint32_t seed = 7;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
                seed = seed * 1103515245u + 12345u;
                const int noise = static_cast<int>(seed >> 28);
                if (kind == Kind::Card) {
                    const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                    const bool figure = (x - 32) * (x - 32) + (y - 44) * (y - 44) < 300;
                    p[0] = figure ? 40 : 255;
                    p[1] = figure ? 30 : 255;
                    p[2] = figure ? 200 : 255;
                    p[3] = corner ? 0 : 255;
                } else if (kind == Kind::Background) {
                    p[0] = static_cast<uint8_t>(x * 255 / w + noise);
                    p[1] = static_cast<uint8_t>(y * 200 / h + noise);
                    p[2] = static_cast<uint8_t>((x + y) / 3 + noise);
                    p[3] = 255;
                } else {
                    const bool stroke = (x % 7 == 2 || y % 11 == 5) && x % 7 != 6 && y % 11 > 1;
                    p[0] = p[1] = p[2] = 230;
                    p[3] = stroke ? 255 : 0;
                }
            }
        }
        if (!SavePngRgba(Path(name).c_str(), bgra.data(), w, h)) std::abort();
    }

    OpenGLRainbows* screen_;
    std::string dir_;
};

BenchScreen& Bench() {
    static BenchScreen bench;
    return bench;
}

void PrintLine(benchmark::State& state, int32_t font) {
    OpenGLRainbows& screen = Bench().Screen();
    for (auto _ : state) {
        screen.PrintText(font, kLine, 10.0f, 100.0f);
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[100 * 320 + 20]);
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

void LoadSpriteSlot(benchmark::State& state) {
    const std::string path = Bench().Path("card.png");
    OpenGLRainbows& screen = Bench().Screen();
    for (auto _ : state) {
        if (!screen.LoadSprite(1000, path.c_str(), kDefaultSpriteKey)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(screen.sprites[1000].pixels);
    }
}

void LoadBackgroundSlot(benchmark::State& state) {
    const std::string path = Bench().Path("background.png");
    OpenGLRainbows& screen = Bench().Screen();
    for (auto _ : state) {
        if (!screen.LoadBackground(1, path.c_str())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(screen.backgrounds[1].pixels);
    }
}

}  // namespace

BENCHMARK_CAPTURE(PrintLine, default_font_7x11, 0);
BENCHMARK_CAPTURE(PrintLine, builtin_font_8x8, 1);
BENCHMARK(LoadSpriteSlot)->Name("LoadSprite/card_64x89_png");
BENCHMARK(LoadBackgroundSlot)->Name("LoadBackground/background_320x240_png");
