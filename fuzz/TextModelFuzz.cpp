// Fuzz target: the text form of the model file loaded as the loader loads
// it (parsed, held to the triangle limit, turned into build entries and
// quantised), then smoothed by position and expanded into triangles.
#include <cstdint>
#include <cstdio>

#include "fuzz/support/FuzzSupport.h"
#include "gl/RenderContext.h"
#include "scene3d/MeshObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    InitRenderContext();
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) return 0;
    MeshObjectX mesh;
    const int loaded = mesh.LoadFromStream(stream, "fuzz.kmd");
    std::fclose(stream);
    if (loaded != 1) return 0;
    mesh.ComputeNormals(true, true);
    mesh.BuildTriangles();
    mesh.ComputeBounds();
    return 0;
}
