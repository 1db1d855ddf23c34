// Smoothed vertex normals: every triangle's face normal, weighted by its
// area, is added to the vertices that make it.
#include <unordered_map>

#include "scene3d/MeshObject.h"
#include "scene3d/NormalTable.h"

namespace {

// Marks command entries, which get no accumulator and so keep their normal index in the
// write-back.
constexpr int32_t kNoAccumulator = -1;

// The face-normal sums, found by key (the vertex number, or its packed
// position).
class Accumulators {
public:
    // The sum index for key, appending a zero sum the first time the key is seen.
    int32_t For(int32_t key) {
        auto found = index_.find(key);
        if (found != index_.end()) return found->second;
        const int32_t n = static_cast<int32_t>(sums_.size());
        index_.emplace(key, n);
        sums_.push_back(Vec3{});
        return n;
    }
    Vec3& Sum(int32_t n) { return sums_[static_cast<size_t>(n)]; }

private:
    std::unordered_map<int32_t, int32_t> index_;
    std::vector<Vec3> sums_;
};

Vec3 Dequantised(const PackedVertex& p, const MeshFrame& frame) {
    return {(static_cast<float>(p.x) - frame.origin[0]) * frame.scale[0],
            (static_cast<float>(p.y) - frame.origin[1]) * frame.scale[1],
            (static_cast<float>(p.z) - frame.origin[2]) * frame.scale[2]};
}

// The face normal of the window, larger triangles weighing more.
Vec3 FaceNormal(Vec3 p0, Vec3 p1, Vec3 p2) {
    // The components are e2 x e1, whose length is twice the area; p0 = (0,0,0), p1 = (1,0,0), p2 =
    // (1,1,0) gives (0, 0, -1).
    const Vec3 e1 = p1 - p0, e2 = p2 - p1;
    return {e1.z * e2.y - e1.y * e2.z, e1.x * e2.z - e1.z * e2.x, e1.y * e2.x - e1.x * e2.y};
}

}  // namespace

void MeshObject::ComputeNormals(bool smooth, bool byPosition) {
    if (frames.empty() || frames[0].packed.empty() || !smooth || normalsFinal == 1) return;
    // Set before the work, so any later call returns at once.
    normalsFinal = 1;
    // One set of sums serves every frame, so a frame's write-back includes the sums of earlier
    // frames under the same key.
    Accumulators accumulators;
    std::vector<int32_t> vertexAccumulator;
    // Not reset per frame: vertices before a frame's first command continue the previous frame's
    // last run type.
    uint32_t runType = kCommandList;
    for (MeshFrame& frame : frames) {
        vertexAccumulator.assign(frame.packed.size(), kNoAccumulator);
        Vec3 window[3];
        int32_t windowAccumulator[3] = {0, 0, 0};
        int fill = 0;
        int parity = 0;
        for (size_t k = 0; k < frame.packed.size(); ++k) {
            const PackedVertex& p = frame.packed[k];
            const uint32_t word = WordAt(p.colourIndex);
            if (IsCommandWord(word)) {
                runType = word;
                fill = 0;
                parity = 0;
                continue;
            }
            // The packed position as one number, distinct for each byte triple: (1, 2, 3) gives 1
            // + 512 + 196608 = 197121.
            const int32_t key = byPosition ? p.x + 256 * p.y + 65536 * p.z : static_cast<int32_t>(k);
            const int32_t accumulator = accumulators.For(key);
            vertexAccumulator[k] = accumulator;
            window[fill] = Dequantised(p, frame);
            windowAccumulator[fill] = accumulator;
            if (++fill < 3) continue;
            Vec3 normal = FaceNormal(window[0], window[1], window[2]);
            // Every second strip triangle is flipped, matching the reversed winding of its window.
            if (runType == kCommandStrip && parity == 1) normal = {-normal.x, -normal.y, -normal.z};
            for (int i = 2; i >= 0; --i) {
                Vec3& sum = accumulators.Sum(windowAccumulator[i]);
                sum = sum + normal;
            }
            // A list run restarts the window; other runs keep the last two vertices and slide on.
            if (runType == kCommandList) {
                fill = 0;
                continue;
            }
            parity ^= 1;
            window[0] = window[1];
            window[1] = window[2];
            windowAccumulator[0] = windowAccumulator[1];
            windowAccumulator[1] = windowAccumulator[2];
            fill = 2;
        }
        // NearestNormal is handed the unnormalised sum.
        for (size_t k = 0; k < frame.packed.size(); ++k)
            if (vertexAccumulator[k] != kNoAccumulator)
                frame.packed[k].normal = NearestNormal(accumulators.Sum(vertexAccumulator[k]));
    }
    // Virtual: MeshObjectX re-expands its triangle lists with the new normals; MeshObject does
    // nothing.
    BuildTriangles();
}
