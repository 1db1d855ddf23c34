// Vec3: a point or vector of the 3D scene, three single-precision floats.
//
// The collision answers must match bit for bit on every build, hits at an
// edge included, so the order of their float operations is fixed; these
// helpers fix it: a dot product is (a.x*b.x + a.y*b.y) + a.z*b.z, a cross
// product the usual right-handed one.
#pragma once

#include <cmath>

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

inline float Dot(Vec3 a, Vec3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float LengthSquared(Vec3 a) { return Dot(a, a); }

// Divides by the length when the squared length, widened to double, is above
// 1e-7 and its root is not 0; shorter vectors stay as they are.
inline Vec3 Normalised(Vec3 a) {
    const float squared = LengthSquared(a);
    if (static_cast<double>(squared) > 1e-7) {
        const float length = std::sqrt(squared);
        if (length != 0.0f) return {a.x / length, a.y / length, a.z / length};
    }
    return a;
}

inline bool HasNaN(Vec3 a) { return std::isnan(a.x) || std::isnan(a.y) || std::isnan(a.z); }

// A triangle of the collision tests: three corners, nine consecutive floats.
struct Triangle {
    Vec3 v[3];
};
