// The screen object's text and image slots: printing a 40-character line
// with the default font and the built-in one, and loading a 64 x 89 PNG card
// into a sprite slot and a 320 x 240 PNG into a background slot (to set
// beside the plain decode timings of ImageDecodeBench).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"
#include "platform/pc/SimSettings.h"

namespace {

constexpr char kLine[] = "ROYAL FLUSH  x250  credit 0123456789 ok!";
static_assert(sizeof kLine - 1 == 40);

// The screen object opened headless, with the 7 x 11 font picture loaded
// into font 0 and the built-in font into font 1.
class BenchScreen {
public:
    BenchScreen() {
        setenv("GP2X_SIM_VIDEO", "headless", 0);
        setenv("GP2X_SIM_CLOCK", "virtual", 0);
        platform::ReloadSimSettings();
        screen_ = new OpenGLRainbows();
        screen_->OpenVideo(nullptr, 320, 240, 0, 60, 0, 0);
        if (!screen_->LoadFont(0, Pictures().Path("font.png").c_str())) std::abort();
        screen_->LoadBuiltinFont(1);
    }
    ~BenchScreen() { delete screen_; }
    OpenGLRainbows& Screen() { return *screen_; }
    std::string Path(const char* name) const { return Pictures().Path(name); }

private:
    OpenGLRainbows* screen_;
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
