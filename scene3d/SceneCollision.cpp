// The collision queries: a shape in world space is moved into the object's
// own space with the rigid inverse of the current level, the frame is
// rejected early by its bounding sphere, then tested triangle by triangle.
#include <cmath>

#include "scene3d/BoxTriangleTest.h"
#include "scene3d/ConeTriangleTest.h"
#include "scene3d/Rainbows3D.h"
#include "scene3d/RayTriangleTest.h"
#include "scene3d/SphereTriangleTest.h"

namespace {

// Degrees to radians, pi / 180.
constexpr float kRadiansPerDegree = 0.017453292f;

// The frame's triangles when the query can test it: a frame number past the
// frames (negative numbers included, compared unsigned) or a frame of fewer
// than three triangle-list vertices gives null.
const MeshFrame* TestedFrame(const MeshObjectX& mesh, uint32_t frame) {
    // Compared unsigned, so frame -1 arrives as 4294967295 and is past every frame.
    if (frame >= mesh.frames.size()) return nullptr;
    const MeshFrame& f = mesh.frames[frame];
    return f.triangles.size() < 3 ? nullptr : &f;
}

Vec3 Position(const MeshVertex& v) { return {v.x, v.y, v.z}; }

Triangle TriangleAt(const MeshFrame& frame, size_t k) {
    return {{Position(frame.triangles[k]), Position(frame.triangles[k + 1]), Position(frame.triangles[k + 2])}};
}

Vec3 Centre(const MeshFrame& frame) { return {frame.centre[0], frame.centre[1], frame.centre[2]}; }

// Every vertex triple (k, k + 1, k + 2), k = 0, 3, 6, ...
template <typename Test>
bool AnyTriangle(const MeshFrame& frame, Test test) {
    // k + 2 < size stops before a trailing partial triple, so no index past the list is read.
    for (size_t k = 0; k + 2 < frame.triangles.size(); k += 3)
        if (test(TriangleAt(frame, k))) return true;
    return false;
}

}  // namespace

Matrix44 Rainbows3D::InverseTransform() {
    ComposeTransform();
    // The level's composed matrix is copied, so inverting leaves the level's own matrix as it was.
    Matrix44 inverse = CurrentLevel().composed;
    inverse.InvertRigid();
    return inverse;
}

int Rainbows3D::MeshHitsBox(const MeshObjectX& mesh, uint32_t frame, Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3) {
    const MeshFrame* f = TestedFrame(mesh, frame);
    if (f == nullptr) return 0;
    // A NaN box hits nothing.
    if (HasNaN(centre) || HasNaN(h1) || HasNaN(h2) || HasNaN(h3)) return 0;
    const Matrix44 inverse = InverseTransform();
    const Vec3 local = inverse.TransformPoint(centre);
    // h1 + h2 + h3 is the offset from the box centre to one corner; its length bounds the box's
    // reach for the early rejection.
    const Vec3 reach = (h1 + h2) + h3;
    const float radius = f->radius;
    if (LengthSquared(reach) + radius * radius < LengthSquared(local - Centre(*f))) return 0;
    // The half-axes are transformed as points and the moved centre is subtracted, leaving
    // directions in object space free of the translation.
    const Vec3 a1 = inverse.TransformPoint(centre + h1) - local;
    const Vec3 a2 = inverse.TransformPoint(centre + h2) - local;
    const Vec3 a3 = inverse.TransformPoint(centre + h3) - local;
    return AnyTriangle(*f, [&](const Triangle& t) {
               return TriangleHitsBox(local, a1, a2, a3, t.v[0], t.v[1], t.v[2]) != 0;
           })
               ? 1
               : 0;
}

int Rainbows3D::MeshHitsSphere(const MeshObjectX& mesh, uint32_t frame, float radius, Vec3 centre) {
    const MeshFrame* f = TestedFrame(mesh, frame);
    if (f == nullptr) return 0;
    // A NaN sphere hits nothing.
    if (HasNaN(centre) || std::isnan(radius)) return 0;
    // Only the sphere's centre is moved; its radius is used as given.
    const Vec3 local = InverseTransform().TransformPoint(centre);
    const float reach = radius + f->radius;
    if (reach * reach < LengthSquared(local - Centre(*f))) return 0;
    // Quick accept: a sphere holding the frame's first vertex is a hit without any triangle test.
    if (radius * radius >= LengthSquared(local - Position(f->triangles[0]))) return 1;
    return AnyTriangle(*f, [&](const Triangle& t) { return SphereHitsTriangle(t.v, local, 3, radius) != 0; }) ? 1
                                                                                                             : 0;
}

float Rainbows3D::MeshRayDistance(const MeshObjectX& mesh, uint32_t frame, Vec3 start, Vec3 direction) {
    const MeshFrame* f = TestedFrame(mesh, frame);
    if (f == nullptr) return 0;
    const Vec3 unit = Normalised(direction);
    // The end is one unit along the direction, so RayHitsTriangle's parameter counts unit steps of
    // the moved direction.
    const Vec3 end = start + unit;
    const Matrix44 inverse = InverseTransform();
    const Vec3 s = inverse.TransformPoint(start);
    const Vec3 e = inverse.TransformPoint(end);
    float best = 0, behind = 0;
    AnyTriangle(*f, [&](const Triangle& t) {
        const float crossing = RayHitsTriangle(t, s, e);
        // Crossings 5, 2, -1 and -4 give best 2; with only -1 and -4, behind becomes -1. Crossings
        // of exactly 0 are misses and count for neither.
        if (crossing > 0 && (best == 0 || crossing < best)) best = crossing;
        if (crossing < 0 && (behind == 0 || crossing > behind)) behind = crossing;
        return false;
    });
    return best != 0 ? best : behind;
}

float Rainbows3D::MeshInViewCone(const MeshObjectX& mesh, uint32_t frame, Vec3 apex, Vec3 direction,
                                 float halfAngle) {
    const float angle = halfAngle * kRadiansPerDegree;
    const MeshFrame* f = TestedFrame(mesh, frame);
    if (f == nullptr) return 0;
    const Vec3 unit = Normalised(direction);
    const Matrix44 inverse = InverseTransform();
    const Vec3 a = inverse.TransformPoint(apex);
    // The axis is moved like the ray's end point: apex + unit is transformed, then the moved apex
    // is subtracted.
    const Vec3 axis = inverse.TransformPoint(apex + unit) - a;
    const float radius = f->radius;
    const Vec3 w = Centre(*f) - a;
    // p is how far the bounding-sphere centre lies along the axis, and q is its foot on the axis,
    // both relative to the apex.
    const float p = Dot(w, axis);
    const Vec3 q = axis * p;
    if (p < 0) {
        // A centre behind the apex is kept only when the apex lies inside the bounding sphere.
        if (radius * radius < LengthSquared(w)) return 0;
    } else {
        const Vec3 n = Normalised(w - q);
        // This is the cone's radius at depth |q|: a 45-degree half angle and |q| = 2 give 2.
        const float coneRadius = std::tan(angle) * std::sqrt(LengthSquared(q));
        // The negated comparison makes NaN a rejection.
        if (!(LengthSquared(q - w) < radius * radius + LengthSquared(n * coneRadius))) return 0;
    }
    // TriangleInCone is given the cosine of the half angle, not the angle itself.
    const float cosine = std::cos(angle);
    return AnyTriangle(*f, [&](const Triangle& t) { return TriangleInCone(axis, a, cosine, t) != 0; }) ? 1.0f
                                                                                                        : 0.0f;
}

int Rainbows3D::ObjectHitsBox(int32_t slot, uint32_t frame, Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return 0;
    // The first mesh that hits ends the search; an empty slot hits nothing.
    for (const MeshObjectX& mesh : s->meshes)
        if (MeshHitsBox(mesh, frame, centre, h1, h2, h3) != 0) return 1;
    return 0;
}

int Rainbows3D::ObjectHitsSphere(int32_t slot, uint32_t frame, float radius, Vec3 centre) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return 0;
    for (const MeshObjectX& mesh : s->meshes)
        if (MeshHitsSphere(mesh, frame, radius, centre) != 0) return 1;
    return 0;
}

float Rainbows3D::ObjectRayDistance(int32_t slot, uint32_t frame, Vec3 start, Vec3 direction) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return 0;
    float best = 0, behind = 0;
    for (const MeshObjectX& mesh : s->meshes) {
        const float d = MeshRayDistance(mesh, frame, start, direction);
        // Each mesh has already reduced its crossings by the same rule, and meshes that miss give
        // 0 and are skipped, so the nearest crossing ahead over all meshes wins, else the nearest
        // behind.
        if (d > 0 && (best == 0 || d < best)) best = d;
        if (d < 0 && (behind == 0 || d > behind)) behind = d;
    }
    return best != 0 ? best : behind;
}

float Rainbows3D::ObjectInViewCone(int32_t slot, uint32_t frame, Vec3 apex, Vec3 direction, float halfAngle) {
    ObjectSlot* s = Slot(slot);
    if (s == nullptr) return 0;
    // Any mesh inside the cone makes the result 1.
    for (const MeshObjectX& mesh : s->meshes)
        if (MeshInViewCone(mesh, frame, apex, direction, halfAngle) != 0) return 1.0f;
    return 0.0f;
}
