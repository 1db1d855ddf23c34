// Fuzz target: a ";KMW" scene file loaded through the object loader, from a
// private folder that also holds one model ("cube.kmd") the scene may name.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Services.h"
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
    scene.SaveObject(path.c_str(), 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::freopen("/dev/null", "w", stdout);
        char name[] = "/tmp/scene-fuzz-XXXXXX";
        std::string made = mkdtemp(name);
        WriteCube(made + "/cube.kmd");
        return made;
    }();
    static Rainbows3D* scene = new Rainbows3D(nullptr);
    InitRenderContext();
    const std::string path = folder + "/scene.kmw";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(";KMW", 1, 4, f);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    scene->LoadObject(path.c_str(), 1);
    scene->ObjectRayDistance(1, 0, {0, 0, 5}, {0, 0, -1});
    return 0;
}
