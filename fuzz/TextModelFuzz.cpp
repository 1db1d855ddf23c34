// Fuzz target: the text form of the model file, parsed, turned into build
// entries, quantised, smoothed by position and expanded into triangles, as
// a loaded text model is.
#include <cstdint>
#include <cstdio>

#include "gl/RenderContext.h"
#include "scene3d/AsciiModel.h"
#include "scene3d/MeshObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitRenderContext();
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) return 0;
    AsciiModel model;
    const int parsed = model.Parse(stream);
    std::fclose(stream);
    if (parsed != 1) return 0;
    MeshObjectX mesh;
    model.ToMesh(mesh);
    mesh.Finalize();
    mesh.ComputeNormals(true, true);
    mesh.BuildTriangles();
    mesh.ComputeBounds();
    return 0;
}
