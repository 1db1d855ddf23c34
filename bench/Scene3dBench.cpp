// The 3D scene: building and loading objects, models and scenes (and that
// each grows linearly with the model or the scene), and the collision queries per triangle against
// a straight single-precision reference written here.
//
// Each measured step is bracketed by callgrind's collection toggles, so
// bench/callgrind_scene3d.sh can report instructions per iteration.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "core/Services.h"
#include "gl/RenderContext.h"
#include "scene3d/Rainbows3D.h"
#include "scene3d/ObjectCommands.h"

namespace {

// A fresh scene object reached as the commands reach it, and a fresh GL
// front end (recorded lists are never freed otherwise).
struct FreshScene {
    Rainbows3D scene{nullptr};
    FreshScene() {
        InitRenderContext();
        g_scene3d = &scene;
    }
    ~FreshScene() {
        g_scene3d = nullptr;
        DestroyRenderContext();
    }
};

// Runs work in a fresh scene every iteration; only the work is timed and
// counted.
template <typename Work>
void EachInFreshScene(benchmark::State& state, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            FreshScene fresh;
            state.ResumeTiming();
            CALLGRIND_TOGGLE_COLLECT;
            work(fresh.scene);
            CALLGRIND_TOGGLE_COLLECT;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// A strip grid of columns x rows quads over the plane z = height(x, y).
void BuildGrid(double slot, int columns, int rows) {
    BeginObjectCommand(slot);
    for (int y = 0; y < rows; ++y) {
        StartStripCommand();
        for (int x = 0; x <= columns; ++x) {
            for (int dy = 0; dy < 2; ++dy) {
                const double px = x, py = y + dy, pz = std::sin(px * 0.1) * std::cos(py * 0.1);
                AddVertexCommand(px, py, pz, px / columns, py / rows, 0x000100 * ((x + y) % 200));
            }
        }
    }
    FinishObjectCommand();
}

void BuildCube(double slot) {
    BeginObjectCommand(slot);
    const double quad[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, -0.5}, {0.5, 0.5}};
    for (int axis = 0; axis < 3; ++axis) {
        for (double side : {0.5, -0.5}) {
            StartStripCommand();
            for (const auto& c : quad) {
                const double a = c[0] * side * 2, b = c[1];
                AddVertexCommand(axis == 0 ? side : (axis == 1 ? b : a), axis == 1 ? side : (axis == 2 ? b : a),
                                 axis == 2 ? side : (axis == 0 ? b : a), c[0] + 0.5, c[1] + 0.5,
                                 0x0000FF << (8 * axis));
            }
        }
    }
    FinishObjectCommand();
}

void BM_Build1000Cubes(benchmark::State& state) {
    EachInFreshScene(state, [](Rainbows3D&) {
        for (int i = 0; i < 1000; ++i) BuildCube(i);
    });
}
BENCHMARK(BM_Build1000Cubes)->Unit(benchmark::kMillisecond);

// One built object of n vertices (a strip grid, smoothed by position).
void BM_BuildObject(benchmark::State& state) {
    const int columns = 249;
    const int rows = static_cast<int>(state.range(0) / ((columns + 1) * 2));
    EachInFreshScene(state, [&](Rainbows3D&) { BuildGrid(1, columns, rows); });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildObject)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Model files written by the runtime's own writer into a folder of their
// own, removed at exit.
struct BenchFolder {
    char path[32] = "/tmp/scene3d-bench-XXXXXX";
    BenchFolder() { (void)mkdtemp(path); }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

std::string BenchFile(const std::string& name) {
    static BenchFolder folder;
    return std::string(folder.path) + "/" + name;
}

// Slot 1 saved under name, once.
std::string SavedModel(const std::string& name, void (*build)(int)) {
    const std::string path = BenchFile(name);
    if (!std::filesystem::exists(path)) {
        FreshScene fresh;
        build(static_cast<int>(fresh.scene.slots.count > 0));
        fresh.scene.SaveObject(path.c_str(), 1);
    }
    return path;
}

std::string CubeFile() {
    return SavedModel("cube.kmd", [](int slot) { BuildCube(slot); });
}

// A binary model of about n vertices (a strip grid of 250 columns).
std::string GridFile(int vertices) {
    static int rows = 0;
    rows = std::max(1, vertices / 500);
    return SavedModel("grid" + std::to_string(vertices) + ".kmd", [](int slot) { BuildGrid(slot, 249, rows); });
}

void BM_Load1000Models(benchmark::State& state) {
    const std::string cube = CubeFile();
    EachInFreshScene(state, [&](Rainbows3D& scene) {
        for (int i = 0; i < 1000; ++i) scene.LoadObject(cube.c_str(), i);
    });
}
BENCHMARK(BM_Load1000Models)->Unit(benchmark::kMillisecond);

// A scene file of n objects, each the cube model with two texture numbers:
// loading grows linearly with n (the INI store's sections and pairs grow by
// doubling and are moved, not copied).
std::string SceneFile(int objects) {
    const std::string cube = CubeFile();
    const std::string scene = cube.substr(0, cube.rfind('/') + 1) + "scene" + std::to_string(objects) + ".kmw";
    if (!std::filesystem::exists(scene)) {
        if (FILE* f = std::fopen(scene.c_str(), "wb")) {
            std::fprintf(f, ";KMW\n[objects]\ncount=%d\n", objects);
            const std::string name = cube.substr(cube.rfind('/') + 1);
            for (int i = 1; i <= objects; ++i) std::fprintf(f, "%d=%s\n%dta=1\n%dtb=2\n", i, name.c_str(), i, i);
            std::fclose(f);
        }
    }
    return scene;
}

void BM_LoadScene(benchmark::State& state) {
    const std::string scene = SceneFile(static_cast<int>(state.range(0)));
    EachInFreshScene(state, [&](Rainbows3D& s) { s.LoadObject(scene.c_str(), 1); });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// Loading one binary model of n vertices (at most the triangles a model
// file may expand to).
void BM_LoadModel(benchmark::State& state) {
    const std::string path = GridFile(static_cast<int>(state.range(0)));
    EachInFreshScene(state, [&](Rainbows3D& scene) { scene.LoadObject(path.c_str(), 1); });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadModel)->Arg(12500)->Arg(25000)->Arg(50000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The query grid: 1000 x 500 quads in the plane z = 0, 1M triangles in one
// frame, and the same triangles as a flat float array for the reference.
struct QueryGrid {
    Rainbows3D scene{nullptr};
    MeshObjectX* mesh = nullptr;
    std::vector<float> flat;  // nine floats per triangle
    static constexpr int kColumns = 1000, kRows = 500;

    QueryGrid() {
        ObjectSlot& slot = scene.slots[1];
        slot.SetMeshCount(1);
        mesh = &slot.meshes[0];
        mesh->frames.resize(1);
        std::vector<MeshVertex>& t = mesh->frames[0].triangles;
        t.reserve(size_t{kColumns} * kRows * 6);
        flat.reserve(size_t{kColumns} * kRows * 18);
        auto add = [&](float x, float y) {
            MeshVertex v = {};
            v.x = x, v.y = y;
            t.push_back(v);
            flat.insert(flat.end(), {x, y, 0.0f});
        };
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                const float x0 = x * 0.01f, y0 = y * 0.01f, x1 = x0 + 0.01f, y1 = y0 + 0.01f;
                add(x0, y0), add(x0, y1), add(x1, y0);
                add(x1, y0), add(x0, y1), add(x1, y1);
            }
        }
        mesh->ComputeBounds();
        scene.ComposeTransform();
    }
    size_t Triangles() const { return mesh->frames[0].triangles.size() / 3; }
};

QueryGrid& Grid() {
    static QueryGrid grid;
    return grid;
}

void PerTriangle(benchmark::State& state) {
    // Seconds per triangle (shown with its SI prefix: 26n is 26 ns).
    state.counters["per_triangle"] = benchmark::Counter(
        static_cast<double>(Grid().Triangles()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Straight single-precision reference tests over the flat array.
struct V {
    float x, y, z;
};
inline V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float ReferenceRay(const float* t, V s, V e) {
    const V v0 = {t[0], t[1], t[2]}, e1 = Sub({t[3], t[4], t[5]}, v0), e2 = Sub({t[6], t[7], t[8]}, v0);
    const V n = Cross(e1, e2), r = Sub(e, s);
    const float den = Dot(n, r);
    if (den == 0) return 0;
    const float k = -Dot(n, Sub(s, v0)) / den;
    const V x = Sub({s.x + r.x * k, s.y + r.y * k, s.z + r.z * k}, v0);
    const float uu = Dot(e1, e1), uv = Dot(e1, e2), vv = Dot(e2, e2), wu = Dot(x, e1), wv = Dot(x, e2);
    const float d = uv * uv - uu * vv;
    const float a = (uv * wv - vv * wu) / d;
    if (a < 0 || a > 1) return 0;
    const float b = (uv * wu - uu * wv) / d;
    if (b < 0 || a + b > 1) return 0;
    return k;
}

bool ReferenceSphere(const float* t, V c, float r) {
    const V v0 = {t[0], t[1], t[2]}, v1 = {t[3], t[4], t[5]}, v2 = {t[6], t[7], t[8]};
    V n = Cross(Sub(v2, v0), Sub(v1, v0));
    const float l = std::sqrt(Dot(n, n));
    n = {n.x / l, n.y / l, n.z / l};
    const float d = Dot(n, Sub(c, v0));
    if (std::fabs(d) >= r) return false;
    const V p = {c.x - n.x * d, c.y - n.y * d, c.z - n.z * d};
    const V corners[3] = {v0, v1, v2};
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const V a = Sub(corners[i], p), b = Sub(corners[(i + 1) % 3], p);
        sum += std::acos(Dot(a, b) / std::sqrt(Dot(a, a) * Dot(b, b)));
    }
    if (sum >= 6.2203536f) return true;
    for (int i = 0; i < 3; ++i) {
        const V a = corners[i], ab = Sub(corners[(i + 1) % 3], a);
        const float length = std::sqrt(Dot(ab, ab));
        const V u = {ab.x / length, ab.y / length, ab.z / length};
        const float k = std::clamp(Dot(u, Sub(c, a)), 0.0f, length);
        const V q = Sub(c, {a.x + u.x * k, a.y + u.y * k, a.z + u.z * k});
        if (std::sqrt(Dot(q, q)) < r) return true;
    }
    return false;
}

bool ReferenceBox(const float* t, V c, V h) {
    const V v[3] = {{t[0], t[1], t[2]}, {t[3], t[4], t[5]}, {t[6], t[7], t[8]}};
    const V axes[3] = {{h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}};
    const V e[3] = {Sub(v[1], v[0]), Sub(v[2], v[1]), Sub(v[0], v[2])};
    V test[13] = {axes[0], axes[1], axes[2], Cross(e[0], e[1])};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) test[4 + 3 * i + j] = Cross(axes[i], e[j]);
    for (const V& l : test) {
        const float r = std::fabs(Dot(l, axes[0])) + std::fabs(Dot(l, axes[1])) + std::fabs(Dot(l, axes[2]));
        const float p0 = Dot(l, v[0]), p1 = Dot(l, v[1]), p2 = Dot(l, v[2]), m = Dot(l, c);
        if (std::max({p0, p1, p2}) < m - r || std::min({p0, p1, p2}) > m + r) return false;
    }
    return true;
}

// Every query tests every triangle: the ray crosses the grid in its middle
// (a ray never stops early), the sphere sits beyond the far corner, touching
// only the last triangle, and the box floats clear above the middle, within
// the bounding sphere.
void BM_RayQuery(benchmark::State& state) {
    QueryGrid& grid = Grid();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        benchmark::DoNotOptimize(grid.scene.MeshRayDistance(*grid.mesh, 0, {5, 2.5f, 1}, {0, 0, -1}));
        CALLGRIND_TOGGLE_COLLECT;
    }
    PerTriangle(state);
}
BENCHMARK(BM_RayQuery)->Unit(benchmark::kMillisecond);

void BM_RayReference(benchmark::State& state) {
    QueryGrid& grid = Grid();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        float best = 0;
        for (size_t k = 0; k < grid.flat.size(); k += 9) {
            const float t = ReferenceRay(&grid.flat[k], {5, 2.5f, 1}, {5, 2.5f, 0});
            if (t > 0 && (best == 0 || t < best)) best = t;
        }
        benchmark::DoNotOptimize(best);
        CALLGRIND_TOGGLE_COLLECT;
    }
    PerTriangle(state);
}
BENCHMARK(BM_RayReference)->Unit(benchmark::kMillisecond);

void BM_SphereQuery(benchmark::State& state) {
    QueryGrid& grid = Grid();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        benchmark::DoNotOptimize(grid.scene.MeshHitsSphere(*grid.mesh, 0, 0.2f, {10.1f, 5.1f, 0.1f}));
        CALLGRIND_TOGGLE_COLLECT;
    }
    PerTriangle(state);
}
BENCHMARK(BM_SphereQuery)->Unit(benchmark::kMillisecond);

void BM_SphereReference(benchmark::State& state) {
    QueryGrid& grid = Grid();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        bool hit = false;
        for (size_t k = 0; k < grid.flat.size() && !hit; k += 9)
            hit = ReferenceSphere(&grid.flat[k], {10.1f, 5.1f, 0.1f}, 0.2f);
        benchmark::DoNotOptimize(hit);
        CALLGRIND_TOGGLE_COLLECT;
    }
    PerTriangle(state);
}
BENCHMARK(BM_SphereReference)->Unit(benchmark::kMillisecond);

void BM_BoxQuery(benchmark::State& state) {
    QueryGrid& grid = Grid();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        benchmark::DoNotOptimize(
            grid.scene.MeshHitsBox(*grid.mesh, 0, {5.005f, 2.505f, 0.15f}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}));
        CALLGRIND_TOGGLE_COLLECT;
    }
    PerTriangle(state);
}
BENCHMARK(BM_BoxQuery)->Unit(benchmark::kMillisecond);

void BM_BoxReference(benchmark::State& state) {
    QueryGrid& grid = Grid();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        bool hit = false;
        for (size_t k = 0; k < grid.flat.size() && !hit; k += 9)
            hit = ReferenceBox(&grid.flat[k], {5.005f, 2.505f, 0.15f}, {0.1f, 0.1f, 0.1f});
        benchmark::DoNotOptimize(hit);
        CALLGRIND_TOGGLE_COLLECT;
    }
    PerTriangle(state);
}
BENCHMARK(BM_BoxReference)->Unit(benchmark::kMillisecond);

}  // namespace
