// Pixel rates of the GL pipeline scenes (GlScenes.h), inline path (0) and
// span path (1). Instructions per pixel and per triangle come from
// bench/callgrind_gl.sh, which runs the same scenes under callgrind.
#include <benchmark/benchmark.h>

#include "GlScenes.h"

namespace {

void BM_GlScene(benchmark::State& state) {
    const GlSceneInfo& info = kGlScenes[state.range(0)];
    PrepareGlScene(info.scene, state.range(1) != 0);
    for (auto _ : state) {
        DrawGlScene(info.scene);
        benchmark::DoNotOptimize(GlScenePixel(160, 120));
    }
    state.SetLabel(info.name);
    state.counters["Mpix/s"] =
        benchmark::Counter(static_cast<double>(info.pixels) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlScene)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
