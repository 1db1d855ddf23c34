// The screen object's sprite paths: a keyed sprite drawn through the
// blitter, and the pixel-exact collision of two overlapping sprites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"

namespace {

OpenGLRainbows& Screen() {
    static std::unique_ptr<OpenGLRainbows> screen = [] {
        auto s = std::make_unique<OpenGLRainbows>();
        s->OpenVideo(nullptr, 320, 240, 0, 60, 0, 0);
        return s;
    }();
    return *screen;
}

// A 64 x 64 sprite: a disc of opaque pixels, transparent corners.
void MakeDiscSprite(int32_t n, uint8_t shade) {
    RgbaImage picture;
    picture.Resize(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            if (dx * dx + dy * dy >= 31 * 31) continue;
            uint8_t* p = picture.Pixel(x, y);
            p[0] = shade;
            p[1] = static_cast<uint8_t>(x * 4);
            p[2] = static_cast<uint8_t>(y * 4);
            p[3] = 255;
        }
    }
    OpenGLRainbows& s = Screen();
    s.sprites[n].FromRgba(picture, s.spriteKey, nullptr);
    s.spriteInfo[n].storedWidth = s.spriteInfo[n].visibleWidth = 64;
    s.spriteInfo[n].storedHeight = s.spriteInfo[n].visibleHeight = 64;
}

void BM_DrawKeyedSprite64(benchmark::State& state) {
    OpenGLRainbows& s = Screen();
    MakeDiscSprite(1, 200);
    g_gp2xScreen.SetAlpha(static_cast<int16_t>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        s.DrawSprite(1, x, 90);
        x = x >= 250 ? 0 : x + 1;
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[100 * 320 + 100]);
    }
    g_gp2xScreen.SetAlpha(0);
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
// Alpha 0 goes through the blitter's keyed copy, -128 through the blending
// pixel writer.
BENCHMARK(BM_DrawKeyedSprite64)->Arg(0)->Arg(-128);

void BM_SpritesCollideOverlapping(benchmark::State& state) {
    OpenGLRainbows& s = Screen();
    MakeDiscSprite(2, 10);
    MakeDiscSprite(3, 20);
    // Offsets: discs overlapping deeply (an early hit), rims just meeting
    // (most of the overlap box examined before the hit), and discs apart
    // whose boxes still overlap (the whole box examined, no hit).
    const int32_t offset = static_cast<int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(s.SpritesCollide(2, 3, 0, 0, offset, offset));
}
BENCHMARK(BM_SpritesCollideOverlapping)->Arg(16)->Arg(44)->Arg(46);

}  // namespace
