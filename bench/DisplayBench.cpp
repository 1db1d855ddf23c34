// The display's drawing paths: blitter operations on the board, the pixel
// writers and the upper-memory allocator.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx2d/Blitter.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/UpperMemory.h"

namespace {

// The item count of one full-screen pass, used by the fill, copy and pixel-writer benchmarks.
constexpr int64_t kScreenPixels = 320 * 240;

// The static initialiser opens the global screen once per process, whichever benchmark runs first.
void OpenScreen() {
    static bool opened = [] {
        g_gp2xScreen.Open(320, 240, 0);
        return true;
    }();
    (void)opened;
}

// Allocates w x h two-byte pixels in upper memory, which the caller gives back with UpperFree.
// Every third pixel holds 0xF810, the value BM_BlitterKeyedCopy64 passes as its key.
uint16_t* Picture(int32_t w, int32_t h) {
    auto* p = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(w * h * 2)));
    for (int32_t i = 0; i < w * h; ++i) p[i] = static_cast<uint16_t>(i % 3 == 0 ? 0xF810 : i * 37);
    return p;
}

void BM_BlitterFillScreen(benchmark::State& state) {
    OpenScreen();
    uint16_t colour = 0;
    for (auto _ : state) {
        // The colour changes each pass, so no two fills are the same.
        BlitterFillRect(0, 0, 320, 240, colour++);
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[0]);
    }
    state.SetItemsProcessed(state.iterations() * kScreenPixels);
}
BENCHMARK(BM_BlitterFillScreen);

void BM_BlitterCopyScreen(benchmark::State& state) {
    OpenScreen();
    uint16_t* picture = Picture(320, 240);
    // The blitter calls take the picture by its physical address.
    const uint32_t phys = UpperVirtToPhys(picture);
    for (auto _ : state) {
        // The 640 matches the picture's row of 320 two-byte pixels, as 128 below matches 64.
        BlitterCopy(phys, 0, 0, 640, 0, 0, 320, 240);
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[0]);
    }
    state.SetItemsProcessed(state.iterations() * kScreenPixels);
    UpperFree(picture);
}
BENCHMARK(BM_BlitterCopyScreen);

void BM_BlitterKeyedCopy64(benchmark::State& state) {
    OpenScreen();
    uint16_t* sprite = Picture(64, 64);
    const uint32_t phys = UpperVirtToPhys(sprite);
    for (auto _ : state) {
        BlitterCopyKeyed(phys, 0, 0, 128, 101, 57, 64, 64, 0xF810);
        benchmark::DoNotOptimize(g_gp2xScreen.backBuffer[0]);
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
    UpperFree(sprite);
}
BENCHMARK(BM_BlitterKeyedCopy64);

// Every pixel of the screen through the writer of an alpha mode.
void BM_PixelWriter(benchmark::State& state) {
    OpenScreen();
    // The arguments 0, 128 and -128 each run the loop with the writer that SetAlpha installs.
    g_gp2xScreen.SetAlpha(static_cast<int16_t>(state.range(0)));
    uint16_t* back = g_gp2xScreen.backBuffer;
    uint16_t colour = 0x5A5A;
    for (auto _ : state) {
        // Read after SetAlpha and kept in a local, so the inner loop calls through one function
        // pointer.
        const PixelWriter write = g_gp2xScreen.pixelWriter;
        for (int64_t i = 0; i < kScreenPixels; ++i) write(back + i, colour);
        colour = static_cast<uint16_t>(colour + 0x0821);
        benchmark::DoNotOptimize(back[0]);
    }
    state.SetItemsProcessed(state.iterations() * kScreenPixels);
    // Puts alpha back to 0, because the screen is global and later benchmarks share it.
    g_gp2xScreen.SetAlpha(0);
}
BENCHMARK(BM_PixelWriter)->Arg(0)->Arg(128)->Arg(-128)->ArgName("alpha");

// 1000 runs of one to eight pages taken and given back.
void BM_UpperMallocFree1000(benchmark::State& state) {
    OpenScreen();
    void* blocks[1000];
    for (auto _ : state) {
        // Sizes cycle through 1, 1025, ..., 7169 bytes, eight in a cycle, before all 1000 are
        // freed in allocation order.
        for (int i = 0; i < 1000; ++i) blocks[i] = UpperMalloc(static_cast<uint32_t>(1 + (i % 8) * 1024));
        for (int i = 0; i < 1000; ++i) UpperFree(blocks[i]);
        benchmark::DoNotOptimize(blocks[999]);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpperMallocFree1000);

}  // namespace
