// The path-finding command: on a 64 x 64 grid with walls and scattered
// obstacles at the cost-first, blended and distance-first weights; and on
// random grids of 256, 1000 and 2000 cells a side beside a binary-heap
// Dijkstra search of the same grid, measured in the same run. Instruction
// counts: bench/callgrind_bench.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "ProcessUsage.h"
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

// Costs 1 to 9, a fifth of the cells blocked, the two corners free.
void MakeRandomGrid(NumberArray& map, int32_t side) {
    map.Dim(side, side);
    uint32_t seed = 2024;
    for (int32_t i = 0; i < side * side; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t r = seed >> 8;
        map.data[i] = r % 100 < 20 ? 0.0 : 1.0 + (r / 100) % 9;
    }
    map.data[0] = 1;
    map.data[side * side - 1] = 1;
}

// The reference: Dijkstra's search with a binary heap (lazy removal) over
// the same normalised costs (value / largest + 1, single precision), from
// corner to corner, 4-neighbour steps; the path cells go into path, goal
// first. Returns the cell count of the path, 0 without one.
int32_t HeapDijkstra(const NumberArray& map, std::vector<int32_t>& path) {
    const int32_t w = map.shape.size0, h = map.shape.size1;
    const int32_t cells = w * h;
    std::vector<float> cost(static_cast<size_t>(cells));
    float largest = 0;
    for (int32_t i = 0; i < cells; ++i) {
        cost[i] = static_cast<float>(map.data[i]);
        largest = std::max(largest, cost[i]);
    }
    for (float& c : cost) c = c > 0 ? c / largest + 1.0f : -1.0f;
    std::vector<float> best(static_cast<size_t>(cells), std::numeric_limits<float>::infinity());
    std::vector<int32_t> parent(static_cast<size_t>(cells), -1);
    using Entry = std::pair<float, int32_t>;
    std::vector<Entry> heap;
    const auto later = std::greater<Entry>();
    const int32_t goal = cells - 1;
    best[0] = 0;
    heap.push_back({0.0f, 0});
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const auto [g, cell] = heap.back();
        heap.pop_back();
        if (g > best[cell]) continue;
        if (cell == goal) break;
        const int32_t x = cell % w, y = cell / w;
        const int32_t next[4] = {y > 0 ? cell - w : -1, x + 1 < w ? cell + 1 : -1, x > 0 ? cell - 1 : -1,
                                 y + 1 < h ? cell + w : -1};
        for (int32_t n : next) {
            if (n < 0 || cost[n] < 0) continue;
            const float reached = g + cost[n];
            if (reached < best[n]) {
                best[n] = reached;
                parent[n] = cell;
                heap.push_back({reached, n});
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
    }
    path.clear();
    if (parent[goal] < 0) return 0;
    for (int32_t c = goal; c >= 0; c = parent[c]) path.push_back(c);
    return static_cast<int32_t>(path.size());
}

// Arguments: the side and the weight in hundredths. Each search runs cold,
// once an iteration in a child process of its own, so that both start from
// the same memory. Counters: CPU milliseconds and minor page faults of each
// a run, their time ratio, peak memory each adds (MB) and the path lengths.
void BM_PathVersusHeapDijkstra(benchmark::State& state) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    const double weight = static_cast<double>(state.range(1)) / 100.0;
    NumberArray map, result;
    MakeRandomGrid(map, side);
    std::vector<int32_t> path;
    const auto planner = [&] { ComputeGridPath(map, result, weight, 0, 0, side - 1, side - 1); };
    const auto dijkstra = [&] { HeapDijkstra(map, path); };
    ChildRun ours, reference;
    double oursMs = 0, referenceMs = 0, oursFaults = 0, referenceFaults = 0;
    for (auto _ : state) {
        ours = RunInChild(planner);
        reference = RunInChild(dijkstra);
        if (ours.cpuMs < 0 || reference.cpuMs < 0) state.SkipWithError("no child process");
        oursMs += ours.cpuMs;
        referenceMs += reference.cpuMs;
        oursFaults += static_cast<double>(ours.pageFaults);
        referenceFaults += static_cast<double>(reference.pageFaults);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["planner_ms"] = oursMs / n;
    state.counters["dijkstra_ms"] = referenceMs / n;
    state.counters["ratio"] = oursMs / referenceMs;
    state.counters["planner_faults"] = oursFaults / n;
    state.counters["dijkstra_faults"] = referenceFaults / n;
    state.counters["planner_peak_MB"] = static_cast<double>(ours.peakKb) / 1024.0;
    state.counters["dijkstra_peak_MB"] = static_cast<double>(reference.peakKb) / 1024.0;
    state.counters["path_cells"] = ComputeGridPath(map, result, weight, 0, 0, side - 1, side - 1);
    state.counters["dijkstra_cells"] = HeapDijkstra(map, path);
}
BENCHMARK(BM_PathVersusHeapDijkstra)
    ->ArgsProduct({{256, 1000, 2000}, {0, 50}})
    ->ArgNames({"side", "weight_pct"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
