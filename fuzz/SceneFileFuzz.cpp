// Fuzz target: a ";KMW" scene file loaded through the object loader, from a
// private folder that also holds one model ("cube.kmd") the scene may name.
// The scene loader reads by name (the models it names are found beside it),
// so the input is written to that folder first.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "gl/RenderContext.h"
#include "scene3d/Rainbows3D.h"

namespace {

// One strip of two triangles, written in the binary form.
void WriteCube(const std::string& path) {
    Rainbows3D scene(nullptr);
    scene.BeginObject(1, 1);
    scene.AddVertex(0, 0, 0, 0, 0, 0xFF);
    scene.AddVertex(1, 0, 0, 1, 0, 0xFF00);
    scene.AddVertex(0, 1, 0, 0, 1, 0xFF0000);
    scene.AddVertex(1, 1, 1, 1, 1, 0xFF);
    scene.FinishObject();
    if (scene.SaveObject(path.c_str(), 1) != 1) fuzzsupport::Fail("the model beside the scene cannot be written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    static const std::string folder = [] {
        WriteCube(fuzzsupport::PrivateFolder() + "/cube.kmd");
        return fuzzsupport::PrivateFolder();
    }();
    static Rainbows3D* scene = new Rainbows3D(nullptr);
    InitRenderContext();
    const std::string path = folder + "/scene.kmw";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) fuzzsupport::Fail("the scene file cannot be written");
    std::fwrite(";KMW", 1, 4, f);
    std::fwrite(data, 1, size, f);
    if (std::fclose(f) != 0) fuzzsupport::Fail("the scene file cannot be written");
    fuzzsupport::RunGuarded([&] {
        scene->LoadObject(path.c_str(), 1);
        scene->ObjectRayDistance(1, 0, {0, 0, 5}, {0, 0, -1});
    });
    return 0;
}
