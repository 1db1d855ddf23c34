/*
 * Converts the language's double arguments to floats and to integer slot and frame numbers, then
 * passes them to the scene object's collision queries. When the debug report setting is on, it
 * also asks the scene to outline the tested shape in a colour that shows the result. The two face
 * commands read the slot's meshes directly, counting faces across the meshes in order within one
 * frame.
 */
#include "scene3d/ObjectCollisionCommands.h"

#include "core/NumberArray.h"
#include "core/NumberConversion.h"
#include "core/ProjectSettings.h"
#include "core/Services.h"
#include "scene3d/Rainbows3D.h"

namespace {

// Colours are in 0xBBGGRR form: red marks a hit, green a miss or a ray hit ahead, yellow a ray hit
// behind.
constexpr uint32_t kRed = 0xFF;
constexpr uint32_t kGreen = 0xFF00;
constexpr uint32_t kYellow = 0xFFFF;

float F(double value) { return static_cast<float>(value); }

// Frame numbers are compared unsigned: a negative one is past every frame.
uint32_t FrameNumber(double frame) { return static_cast<uint32_t>(NumberToInt(frame)); }

}  // namespace

double ObjectSphereCommand(double slot, double frame, double radius, double x, double y, double z) {
    if (g_scene3d == nullptr) return 0;
    const Vec3 centre = {F(x), F(y), F(z)};
    const float r = F(radius);
    const int hit = g_scene3d->ObjectHitsSphere(NumberToInt(slot), FrameNumber(frame), r, centre);
    // A hit is outlined in red with count 5, a miss in green with count 1.
    if (g_projectSettings.debugReport)
        g_scene3d->DrawSphereOutline(centre, r, hit ? kRed : kGreen, hit ? 5 : 1);
    return hit ? 1 : 0;
}

double ObjectBoxCommand(double slot, double frame, double x, double y, double z, double width, double height) {
    if (g_scene3d == nullptr) return 0;
    const Vec3 centre = {F(x), F(y), F(z)};
    const float halfWidth = F(width) * 0.5f, halfHeight = F(height) * 0.5f;
    // The box is upright: h1 and h2 span x and z by half the width, and h3 spans y by half the
    // height; width 4 and height 2 give (2,0,0), (0,0,2) and (0,1,0).
    const Vec3 h1 = {halfWidth, 0, 0}, h2 = {0, 0, halfWidth}, h3 = {0, halfHeight, 0};
    const int hit = g_scene3d->ObjectHitsBox(NumberToInt(slot), FrameNumber(frame), centre, h1, h2, h3);
    if (g_projectSettings.debugReport)
        g_scene3d->DrawBoxOutline(centre, h1, h2, h3, hit ? kRed : kGreen, hit ? 5 : 1);
    return hit ? 1 : 0;
}

double ObjectRayCommand(double slot, double frame, double startX, double startY, double startZ, double directionX,
                        double directionY, double directionZ) {
    if (g_scene3d == nullptr) return 0;
    const Vec3 start = {F(startX), F(startY), F(startZ)};
    const Vec3 direction = {F(directionX), F(directionY), F(directionZ)};
    const float distance = g_scene3d->ObjectRayDistance(NumberToInt(slot), FrameNumber(frame), start, direction);
    if (g_projectSettings.debugReport) {
        // The debug line runs distance units along the normalised direction, backwards for a
        // negative distance (-3 ends 3 units behind the start), and 1 unit when the ray missed.
        const Vec3 end = start + Normalised(direction) * (distance != 0 ? distance : 1.0f);
        const float from[3] = {start.x, start.y, start.z};
        const float to[3] = {end.x, end.y, end.z};
        if (distance > 0) g_scene3d->DrawLine3D(from, to, kGreen, 5.0f);
        else if (distance < 0) g_scene3d->DrawLine3D(from, to, kYellow, 5.0f);
        else g_scene3d->DrawLine3D(from, to, kRed, 1.0f);
    }
    return distance;
}

void GetObjectFaceCommand(double slot, double frame, double face, NumberArray& values) {
    values.Dim(3, 9);
    // The negated test also turns away a NaN face number.
    if (g_scene3d == nullptr || !(face >= 0)) return;
    const ObjectSlot* s = g_scene3d->Slot(NumberToInt(slot));
    if (s == nullptr) return;
    const uint32_t frameNumber = FrameNumber(frame);
    double before = 0;
    for (const MeshObjectX& mesh : s->meshes) {
        if (mesh.frames.empty()) continue;
        // A frame past the mesh's frames has no faces.
        const size_t faces = frameNumber < mesh.frames.size() ? mesh.frames[frameNumber].triangles.size() / 3 : 0;
        // Face numbers run on across meshes: with 4 and 6 faces, face 5 skips the first mesh (4 >
        // 5 fails, so before becomes 4) and picks k = 1 of the second; a fractional face 5.7 also
        // gives k = 1.
        if (before + static_cast<double>(faces) > face) {
            const size_t k = static_cast<size_t>(face - before);
            const MeshFrame& f = mesh.frames[frameNumber];
            for (int v = 0; v < 3; ++v) {
                const MeshVertex& t = f.triangles[3 * k + static_cast<size_t>(v)];
                const double row[9] = {t.x, t.y, t.z, t.u, t.v, static_cast<double>(t.word),
                                       t.normalX, t.normalY, t.normalZ};
                for (int j = 0; j < 9; ++j) *values.At(v, j) = row[j];
            }
            return;
        }
        before += static_cast<double>(faces);
    }
}

double CountObjectFacesCommand(double slot) {
    if (g_scene3d == nullptr) return 0;
    const ObjectSlot* s = g_scene3d->Slot(NumberToInt(slot));
    if (s == nullptr) return 0;
    double faces = 0;
    for (const MeshObjectX& mesh : s->meshes)
        if (!mesh.frames.empty()) faces += static_cast<double>(mesh.frames[0].triangles.size() / 3);
    return faces;
}
