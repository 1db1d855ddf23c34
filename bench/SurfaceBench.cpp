// Surface16 drawing paths: rotation of a sprite and keyed drawing through
// the blitter and through the pixel writer.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/Surface16.h"
#include "gfx2d/UpperMemory.h"

namespace {

void OpenDisplayOnce() {
    static bool opened = [] {
        g_gp2xScreen.Open(320, 240, 0);
        return true;
    }();
    (void)opened;
}

// A 64 x 64 sprite with a transparent border and scattered key pixels.
void MakeSprite(Surface16& s) {
    constexpr int32_t kSide = 64;
    s.Free();
    s.pixels = static_cast<uint16_t*>(UpperMalloc(kSide * kSide * 2));
    s.rowFlags = static_cast<uint8_t*>(UpperMallocZeroed(kSide));
    s.width = kSide;
    s.height = kSide;
    s.key = 0xF810;
    s.hasKey = 1;
    for (int32_t j = 0; j < kSide; ++j) {
        for (int32_t i = 0; i < kSide; ++i) {
            const bool transparent = i < 4 || j < 4 || i >= 60 || j >= 60 || (i * 7 + j * 3) % 11 == 0;
            s.pixels[j * kSide + i] = transparent ? s.key : static_cast<uint16_t>(i * 977 + j * 131);
            if (transparent) s.rowFlags[j] = 1;
        }
    }
}

void BM_Surface16RotoZoom64(benchmark::State& state) {
    OpenDisplayOnce();
    Surface16 sprite, rotated;
    MakeSprite(sprite);
    float angle = 0.0f;
    for (auto _ : state) {
        sprite.RotoZoom(angle, rotated);
        angle += 7.5f;
        benchmark::DoNotOptimize(rotated.pixels);
    }
    // Destination pixels written per second (a 90 x 90 square).
    state.SetItemsProcessed(state.iterations() * int64_t{rotated.width} * rotated.height);
}
BENCHMARK(BM_Surface16RotoZoom64);

void BM_Surface16KeyedDraw64(benchmark::State& state) {
    OpenDisplayOnce();
    Surface16 sprite;
    MakeSprite(sprite);
    g_gp2xScreen.SetAlpha(static_cast<int16_t>(state.range(0)));
    for (auto _ : state) {
        sprite.Draw(101, 57, 0, 0, 64, 64);
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[57 * 320 + 101]);
    }
    g_gp2xScreen.SetAlpha(0);
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
// Alpha 0: one keyed blitter copy; -128: blended through the pixel writer.
BENCHMARK(BM_Surface16KeyedDraw64)->Arg(0)->Arg(-128);

}  // namespace
