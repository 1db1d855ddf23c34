// Printing a 40-character line with a font loaded from a picture (7 x 11
// glyphs) and with the built-in font (8 x 8).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchPictures.h"
#include "BenchScreen.h"
#include "gfx2d/Gp2xScreen.h"

namespace {

constexpr char kLine[] = "ROYAL FLUSH  x250  credit 0123456789 ok!";
static_assert(sizeof kLine - 1 == 40);

// The screen with the font picture in font 0 and the built-in font in 1.
OpenGLRainbows& ScreenWithFonts() {
    static OpenGLRainbows& screen = [] () -> OpenGLRainbows& {
        OpenGLRainbows& s = BenchScreen();
        if (!s.LoadFont(0, Pictures().Path("font.png").c_str())) std::abort();
        s.LoadBuiltinFont(1);
        return s;
    }();
    return screen;
}

void PrintLine(benchmark::State& state, int32_t font) {
    OpenGLRainbows& screen = ScreenWithFonts();
    for (auto _ : state) {
        screen.PrintText(font, kLine, 10.0f, 100.0f);
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[100 * 320 + 20]);
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

}  // namespace

BENCHMARK_CAPTURE(PrintLine, default_font_7x11, 0);
BENCHMARK_CAPTURE(PrintLine, builtin_font_8x8, 1);
