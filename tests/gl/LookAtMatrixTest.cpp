#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gl/FixedMatrix.h"
#include "gl/FixedPoint.h"
#include "gl/FixedTrig.h"
#include "gl/LookAtMatrix.h"

namespace {

constexpr double kOne = 65536.0;

struct Vec {
    double x, y, z;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Unit(Vec a) {
    const double length = std::sqrt(Dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

struct Camera {
    Vec eye, centre, up;
};

FixedMatrix BuildFixed(const Camera& c) {
    const int32_t eye[3] = {static_cast<int32_t>(c.eye.x * kOne), static_cast<int32_t>(c.eye.y * kOne),
                            static_cast<int32_t>(c.eye.z * kOne)};
    const int32_t centre[3] = {static_cast<int32_t>(c.centre.x * kOne), static_cast<int32_t>(c.centre.y * kOne),
                               static_cast<int32_t>(c.centre.z * kOne)};
    const int32_t up[3] = {static_cast<int32_t>(c.up.x * kOne), static_cast<int32_t>(c.up.y * kOne),
                           static_cast<int32_t>(c.up.z * kOne)};
    return MakeLookAtMatrix(eye, centre, up);
}

// The rotation rows come out of two normalisations and a cross product in
// 16.16. The inverse square root is truncated to whole units, about 2 units
// of a result near 65536 / length, so the plain computation for a vector of
// length L is off by up to about 2 L / 65536 relative. Vectors beyond the
// 16.16 range are halved to a length below 2.0 first, which keeps the error
// to a few units. The translation is a dot product with the eye, so its
// error grows with the eye's distance.
void ExpectMatchesReference(const Camera& c, double rotationTolerance) {
    const Vec f = Unit(Sub(c.centre, c.eye));
    const Vec s = Unit(Cross(f, c.up));
    const Vec u = Cross(s, f);
    const Vec rows[3] = {s, u, {-f.x, -f.y, -f.z}};
    const FixedMatrix m = BuildFixed(c);
    const double eyeSize = std::fabs(c.eye.x) + std::fabs(c.eye.y) + std::fabs(c.eye.z);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m[4 * i + 0], rows[i].x * kOne, rotationTolerance) << "row " << i;
        EXPECT_NEAR(m[4 * i + 1], rows[i].y * kOne, rotationTolerance) << "row " << i;
        EXPECT_NEAR(m[4 * i + 2], rows[i].z * kOne, rotationTolerance) << "row " << i;
        EXPECT_NEAR(m[4 * i + 3], -Dot(rows[i], c.eye) * kOne, 2 + eyeSize * rotationTolerance) << "row " << i;
    }
    EXPECT_EQ(m[12], 0);
    EXPECT_EQ(m[13], 0);
    EXPECT_EQ(m[14], 0);
    EXPECT_EQ(m[15], 0x10000);
}

double Length(Vec v) {
    return std::sqrt(Dot(v, v));
}

TEST(LookAtMatrix, NearCamerasFollowDoubleReference) {
    const Camera cameras[] = {
        {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
        {{3, 4, -2}, {0.5, 0.25, 1}, {0, 1, 0}},
        {{-10, 20, 30}, {5, -5, 0}, {0, 0, 1}},
        {{100, 50, -60}, {0, 0, 0}, {0, 1, 0}},  // about 128 units: near the 16.16 limit
    };
    for (const Camera& c : cameras) ExpectMatchesReference(c, 6 + 3 * Length(Sub(c.centre, c.eye)));
}

TEST(LookAtMatrix, DistantCamerasAndLongUpVectorsStaySound) {
    // Squared lengths of these vectors pass the 16.16 range many times over.
    const Camera cameras[] = {
        {{1000, 500, -2000}, {0, 0, 0}, {0, 1, 0}},
        {{0, 200, 0}, {150, 0, 300}, {0, 1, 0}},
        {{30000, 0, 0}, {-30000, 10, 0}, {0, 1, 0}},
        {{1, 2, 3}, {4, 5, 6}, {0, 1000, 0}},      // long up vector
        {{-20000, 15000, 8000}, {20000, -15000, -8000}, {0, 0, 20000}},
    };
    for (const Camera& c : cameras) ExpectMatchesReference(c, 8);
}

TEST(LookAtMatrix, EyeAtCentreGivesZeroRotation) {
    const Camera c = {{2, 3, 4}, {2, 3, 4}, {0, 1, 0}};
    const FixedMatrix m = BuildFixed(c);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m[i], 0) << "element " << i;
    EXPECT_EQ(m[12], 0);
    EXPECT_EQ(m[13], 0);
    EXPECT_EQ(m[14], 0);
    EXPECT_EQ(m[15], 0x10000);
}

TEST(NormaliseFixedVector, ShortVectorsTakeThePlainComputation) {
    // Below about 181.0 the result is exactly the plain 16.16 computation.
    const int32_t vectors[][3] = {{3 << 16, 4 << 16, 0}, {-7, 123456, 99}, {100 << 16, -(120 << 16), 50 << 16},
                                  {0x680000, -0x680000, 0x680000}};
    for (const auto& v : vectors) {
        const int64_t wide[3] = {v[0], v[1], v[2]};
        int32_t out[3];
        NormaliseFixedVector(wide, out);
        const int64_t squared = int64_t{v[0]} * v[0] + int64_t{v[1]} * v[1] + int64_t{v[2]} * v[2];
        const int32_t k = FixedInvSqrt(static_cast<int32_t>(squared >> 16));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], FixedMul(v[i], k));
    }
    int32_t out[3];
    const int64_t threeFour[3] = {3 << 16, 4 << 16, 0};
    NormaliseFixedVector(threeFour, out);
    EXPECT_NEAR(out[0], 0.6 * kOne, 6);
    EXPECT_NEAR(out[1], 0.8 * kOne, 6);
    EXPECT_EQ(out[2], 0);
    // Vectors far beyond 32 bits still come out as unit vectors.
    const int64_t huge[3] = {int64_t{3} << 40, -(int64_t{4} << 40), 0};
    NormaliseFixedVector(huge, out);
    EXPECT_NEAR(out[0], 0.6 * kOne, 6);
    EXPECT_NEAR(out[1], -0.8 * kOne, 6);
    EXPECT_EQ(out[2], 0);
}

}  // namespace
