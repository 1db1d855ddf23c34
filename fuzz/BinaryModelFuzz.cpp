// Fuzz target: a model file handed to the loader as the object loader hands
// it (the binary form by its magic, else the text form), then what a loaded
// model goes through: triangle building, bounds, a ray and a sphere query,
// and a round trip through the binary writer, which must give the same
// packed model back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gl/RenderContext.h"
#include "scene3d/BinaryModel.h"
#include "scene3d/Rainbows3D.h"

namespace {

bool SamePacked(const MeshObject& a, const MeshObject& b) {
    if (a.colours != b.colours || a.frames.size() != b.frames.size()) return false;
    for (size_t f = 0; f < a.frames.size(); ++f) {
        const MeshFrame& x = a.frames[f];
        const MeshFrame& y = b.frames[f];
        if (x.packed.size() != y.packed.size() || std::memcmp(x.origin, y.origin, sizeof x.origin) != 0 ||
            std::memcmp(x.scale, y.scale, sizeof x.scale) != 0)
            return false;
        for (size_t k = 0; k < x.packed.size(); ++k) {
            const PackedVertex& p = x.packed[k];
            const PackedVertex& q = y.packed[k];
            if (p.x != q.x || p.y != q.y || p.z != q.z || p.normal != q.normal || p.colourIndex != q.colourIndex)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rainbows3D* scene = [] {
        std::freopen("/dev/null", "w", stdout);
        return new Rainbows3D(nullptr);
    }();
    InitRenderContext();
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) return 0;
    MeshObjectX mesh;
    const int loaded = mesh.LoadFromStream(stream, "fuzz.kmd");
    std::fclose(stream);
    if (loaded != 1) return 0;

    mesh.BuildTriangles();
    mesh.ComputeBounds();
    scene->MeshRayDistance(mesh, 0, {0, 0, 5}, {0, 0, -1});
    scene->MeshHitsSphere(mesh, 0, 1, {0, 0, 0});

    char* bytes = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&bytes, &length);
    const bool written = WriteBinaryModel(out, mesh);
    std::fclose(out);
    if (written) {
        FILE* back = fmemopen(bytes, length, "rb");
        MeshObjectX again;
        if (again.LoadFromStream(back, "again.kmd") != 1 || !SamePacked(mesh, again)) std::abort();
        std::fclose(back);
    }
    std::free(bytes);
    return 0;
}
