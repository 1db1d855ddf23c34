// The path-finding command on a 64 x 64 grid with walls and scattered
// obstacles, corner to corner, at the cost-first, blended and distance-first
// weights.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/NumberArray.h"
#include "pathfind/ComputeGridPath.h"

namespace {

constexpr int32_t kSide = 64;

void MakeMap(NumberArray& map) {
    map.Dim(kSide, kSide);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            seed = seed * 1103515245u + 12345u;
            double cost = 1 + (seed >> 16) % 9;
            if ((seed >> 8) % 100 < 12) cost = 0;  // scattered obstacles
            // Walls with a gap at alternating ends.
            const bool gap = (x / 16) % 2 == 0 ? y >= kSide - 4 : y < 4;
            if (x % 16 == 8) cost = gap ? 1 : 0;
            *map.At(x, y) = cost;
        }
    }
    *map.At(0, 0) = 1;
    *map.At(kSide - 1, kSide - 1) = 1;
}

void BM_ComputeGridPath64(benchmark::State& state) {
    NumberArray map, result;
    MakeMap(map);
    const double weight = static_cast<double>(state.range(0)) / 100.0;
    double cells = 0;
    for (auto _ : state) {
        cells = ComputeGridPath(map, result, weight, 0, 0, kSide - 1, kSide - 1);
        benchmark::DoNotOptimize(cells);
    }
    state.counters["path_cells"] = cells;
}
BENCHMARK(BM_ComputeGridPath64)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The goal walled in: nothing to find, at any weight.
void BM_ComputeGridPath64Unreachable(benchmark::State& state) {
    NumberArray map, result;
    MakeMap(map);
    *map.At(kSide - 2, kSide - 1) = 0;
    *map.At(kSide - 1, kSide - 2) = 0;
    const double weight = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) benchmark::DoNotOptimize(ComputeGridPath(map, result, weight, 0, 0, kSide - 1, kSide - 1));
}
BENCHMARK(BM_ComputeGridPath64Unreachable)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
