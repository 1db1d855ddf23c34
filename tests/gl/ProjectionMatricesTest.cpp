#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gl/FixedMatrix.h"
#include "gl/FixedTrig.h"
#include "gl/ProjectionMatrices.h"

namespace {

constexpr double kFixedOne = 65536.0;

int32_t Fix(double v) {
    return static_cast<int32_t>(v * kFixedOne);
}

// Every element of m within tolerance (in 16.16 units) of the reference.
void ExpectNearMatrix(const FixedMatrix& m, const double reference[16], double tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], reference[i] * kFixedOne, tolerance) << "element " << i;
    }
}

TEST(OrthoMatrix, ScreenProjection) {
    FixedMatrix m;
    MakeOrthoMatrix(m, 0, 320 << 16, 240 << 16, 0, -0x10000, 0x10000);
    const FixedMatrix expected = {{409, 0, 0, -0x10000, 0, -546, 0, 0x10000, 0, 0, -0x10000, 0, 0, 0, 0, 0x10000}};
    EXPECT_EQ(m, expected);
}

struct Volume {
    double l, r, b, t, n, f;
};

// Boxes chosen so that every bound is exact in 16.16, including far planes
// whose depth products pass the 16.16 range.
const Volume kVolumes[] = {
    {-1, 1, -1, 1, 1, 10},      {-0.5, 0.75, -0.25, 0.5, 0.125, 100}, {0, 640, 480, 0, -1, 1},
    {-2, 2, -1.5, 1.5, 1, 30000}, {-100, 300, -50, 20, 0.5, 20000},   {10, 12, 7, 3, 100, 300},
};

TEST(OrthoMatrix, FollowsDoubleReference) {
    for (const Volume& v : kVolumes) {
        FixedMatrix m;
        MakeOrthoMatrix(m, Fix(v.l), Fix(v.r), Fix(v.b), Fix(v.t), Fix(v.n), Fix(v.f));
        const double ref[16] = {2 / (v.r - v.l), 0, 0, -(v.r + v.l) / (v.r - v.l),
                                0, 2 / (v.t - v.b), 0, -(v.t + v.b) / (v.t - v.b),
                                0, 0, -2 / (v.f - v.n), -(v.f + v.n) / (v.f - v.n),
                                0, 0, 0, 1};
        ExpectNearMatrix(m, ref, 1.0);  // one truncated division each
    }
}

TEST(FrustumMatrix, FollowsDoubleReference) {
    for (const Volume& v : kVolumes) {
        FixedMatrix m;
        MakeFrustumMatrix(m, Fix(v.l), Fix(v.r), Fix(v.b), Fix(v.t), Fix(v.n), Fix(v.f));
        const double ref[16] = {2 * v.n / (v.r - v.l), 0, (v.r + v.l) / (v.r - v.l), 0,
                                0, 2 * v.n / (v.t - v.b), (v.t + v.b) / (v.t - v.b), 0,
                                0, 0, -(v.f + v.n) / (v.f - v.n), -2 * v.f * v.n / (v.f - v.n),
                                0, 0, -1, 0};
        // The depth product is truncated to 16.16 before its division.
        ExpectNearMatrix(m, ref, 2.0);
    }
}

TEST(ProjectionMatrices, ZeroDenominatorsGiveTheIdentity) {
    const int32_t one = 0x10000;
    const int32_t cases[][6] = {
        {one, one, -one, one, one, 2 * one},   // right = left
        {-one, one, one, one, one, 2 * one},   // top = bottom
        {-one, one, -one, one, one, one},      // far = near
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FixedMatrix ortho;
        FixedMatrix frustum;
        MakeOrthoMatrix(ortho, c[0], c[1], c[2], c[3], c[4], c[5]);
        MakeFrustumMatrix(frustum, c[0], c[1], c[2], c[3], c[4], c[5]);
        EXPECT_EQ(ortho, IdentityMatrix());
        EXPECT_EQ(frustum, IdentityMatrix());
    }
    FixedMatrix perspective;
    MakePerspectiveMatrix(perspective, 60 << 16, 0, one, 100 * one);  // aspect 0
    EXPECT_EQ(perspective, IdentityMatrix());
    MakePerspectiveMatrix(perspective, 60 << 16, one, 5 * one, 5 * one);  // near = far
    EXPECT_EQ(perspective, IdentityMatrix());
    MakePerspectiveMatrix(perspective, 0, one, one, 100 * one);  // sine of 0
    EXPECT_EQ(perspective, IdentityMatrix());
}

struct PerspectiveCase {
    double fovy, aspect, n, f;
};

TEST(PerspectiveMatrix, FollowsDoubleReference) {
    const PerspectiveCase cases[] = {
        {60, 4.0 / 3, 1, 100}, {45, 1, 0.5, 1000}, {90, 16.0 / 9, 0.125, 20000}, {30, 0.5, 10, 30000},
        {120, 1.25, 2, 4},
    };
    for (const PerspectiveCase& c : cases) {
        FixedMatrix m;
        MakePerspectiveMatrix(m, Fix(c.fovy), Fix(c.aspect), Fix(c.n), Fix(c.f));
        // The cotangent comes from the quantised table sine and cosine; take
        // it from them so the rest of the builder is checked to the unit.
        const int32_t angle = static_cast<int32_t>((int64_t{Fix(c.fovy) / 2} * 1143) >> 16);
        const double cot = FixedCos(angle) / static_cast<double>(FixedSin(angle));
        const double ref[16] = {cot / (Fix(c.aspect) / kFixedOne), 0, 0, 0,
                                0, cot, 0, 0,
                                0, 0, -(c.f + c.n) / (c.f - c.n), -2 * c.n * c.f / (c.f - c.n),
                                0, 0, -1, 0};
        ExpectNearMatrix(m, ref, 2.0);
        // And the cotangent itself is the true one within the quantisation
        // of the half angle (4096 steps per turn).
        const double halfAngle = c.fovy / 2 * M_PI / 180;
        const double trueCot = 1 / std::tan(halfAngle);
        const double slope = 1 / (std::sin(halfAngle) * std::sin(halfAngle));
        EXPECT_NEAR(m[5] / kFixedOne, trueCot, slope * 0.0035) << "fovy " << c.fovy;
    }
}

}  // namespace
