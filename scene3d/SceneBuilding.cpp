// Building objects vertex by vertex, and loading and saving slots.
#include <cstring>

#include "files/FileLookup.h"
#include "gfx2d/OpenGLRainbows.h"
#include "scene3d/ColourWord.h"
#include "scene3d/Rainbows3D.h"
#include "scene3d/SceneFile.h"

namespace {

// Frame 0 of mesh 0 of the slot under construction, or null.
MeshFrame* BuildFrame(Rainbows3D& scene) {
    // objectUnderConstruction is -1 outside BeginObject..FinishObject, so Slot gives null and
    // separators and vertices are dropped.
    ObjectSlot* slot = scene.Slot(scene.objectUnderConstruction);
    if (slot == nullptr || slot->meshes.empty() || slot->meshes[0].frames.empty()) return nullptr;
    return &slot->meshes[0].frames[0];
}

}  // namespace

void Rainbows3D::BeginObject(int32_t slot, int32_t runMode) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return;
    // Mesh 0 keeps its storage for the new object.
    for (MeshObjectX& mesh : s->meshes) mesh.Clear(false);
    // Texture ids are emptied by count only.
    s->textureIds.count = 0;
    s->used = 0;
    s->scene = 0;
    // An empty slot gets room for 512 meshes here; the count is set next.
    s->ReserveMeshes(1);
    objectUnderConstruction = slot;
    s->SetMeshCount(1);
    // Mesh 0 gets a frame so BuildFrame has a frame 0 to append to.
    s->meshes[0].frames.emplace_back();
    // Every build list starts with a separator carrying the run mode.
    AddSeparator(runMode);
}

void Rainbows3D::AddSeparator(int32_t mode) {
    MeshFrame* frame = BuildFrame(*this);
    if (frame == nullptr) return;
    MeshVertex entry = {};
    entry.word = mode == 0 ? kCommandList : (mode == 2 ? kCommandFan : kCommandStrip);
    entry.red = entry.green = entry.blue = 1.0f;
    frame->build.push_back(entry);
}

void Rainbows3D::AddVertex(float x, float y, float z, float u, float v, uint32_t colour) {
    MeshFrame* frame = BuildFrame(*this);
    if (frame == nullptr) return;
    MeshVertex entry = {};
    entry.x = x, entry.y = y, entry.z = z;
    entry.u = u, entry.v = v;
    entry.word = colour;
    const ColourComponents c = ComponentsOf(colour);
    entry.red = c.red, entry.green = c.green, entry.blue = c.blue;
    frame->build.push_back(entry);
}

void Rainbows3D::FinishObject() {
    ObjectSlot* s = Slot(objectUnderConstruction);
    if (s == nullptr || s->meshes.empty()) return;
    s->used = 1;
    s->scene = 0;
    MeshObjectX& mesh = s->meshes[0];
    // At least three build entries (the leading separator and two vertices) are needed; with
    // fewer, mesh 0 is emptied but the slot still counts as used.
    if (!mesh.frames.empty() && mesh.frames[0].build.size() > 2) {
        mesh.Finalize();
        // Normals mode 0, and the negative modes SetNormalsMode can give, compute no normals.
        if (normalsMode == 1) mesh.ComputeNormals(true, false);
        else if (normalsMode == 2) mesh.ComputeNormals(true, true);
        mesh.PrepareForScene();
    } else {
        mesh.Clear(false);
    }
    objectUnderConstruction = -1;
}

int Rainbows3D::LoadObject(const char* name, int32_t slot) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return 0;
    // The slot is emptied before the file is looked at, so every failed load leaves it unused.
    s->Clear();
    // A slot being built that is emptied is no longer under construction.
    if (objectUnderConstruction == slot) objectUnderConstruction = -1;
    char path[1024];
    char tag[4] = {};
    bool tagRead = false;
    if (GetNoCaseName4Input(name, path) == 1) {
        if (FILE* f = std::fopen(path, "rb")) {
            // Only the first four bytes are read, to tell a scene file from a model; the model
            // loader opens the file again.
            tagRead = std::fread(tag, 1, 4, f) == 4;
            std::fclose(f);
        }
    }
    if (tagRead && std::memcmp(tag, ";KMW", 4) == 0)
        return LoadScene(name, *s, screen != nullptr ? screen->spriteKey : kDefaultSpriteKey);
    s->ReserveMeshes(1);
    s->SetMeshCount(1);
    MeshObjectX& mesh = s->meshes[0];
    // Success also needs frame 0 of the loaded mesh to hold packed data; otherwise the slot keeps
    // one unused mesh.
    if (mesh.Load(name) == 1 && !mesh.frames.empty() && !mesh.frames[0].packed.empty()) {
        s->scene = 0;
        s->used = 1;
        mesh.PrepareForScene();
        return 1;
    }
    return 0;
}

int Rainbows3D::SaveObject(const char* name, int32_t slot) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr || s->meshes.empty()) return 0;
    // Only mesh 0 is written, even for a slot holding a scene.
    return s->meshes[0].SaveBinary(name);
}
