// Drawing the scene object's slots through their recorded lists.
#include "gfx2d/OpenGLRainbows.h"
#include "gl/RenderContext.h"
#include "scene3d/Rainbows3D.h"

void Rainbows3D::DrawMeshFrame(const MeshObjectX& mesh, int32_t frame) {
    if (mesh.frames.empty()) return;
    // Frames past the recorded lists draw nothing.
    if (frame < 0 || static_cast<size_t>(frame) >= mesh.frames.size() ||
        static_cast<size_t>(frame) >= mesh.displayLists.size())
        return;
    RenderContext::PushMatrix();
    ComposeTransform();
    RenderContext::MultiplyMatrix(CurrentLevel().composed.m);
    RenderContext::CallLists(mesh.displayLists[static_cast<size_t>(frame)], 1);
    RenderContext::PopMatrix();
}

void Rainbows3D::DrawObject(int32_t slot, int32_t frame, int32_t, float, bool) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return;
    if (s->scene) {
        for (const MeshObjectX& mesh : s->meshes) {
            // A scene without textures draws its meshes untextured; with
            // textures, every mesh takes the texture bound before the call.
            if (s->textureIds.count == 0 && screen != nullptr) screen->BindSpriteTexture(-1);
            DrawMeshFrame(mesh, frame);
        }
        return;
    }
    if (!s->meshes.empty()) DrawMeshFrame(s->meshes[0], frame);
}
