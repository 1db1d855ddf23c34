// The rotation of an image at any angle, pixel by pixel and row flag by row
// flag, against the rule worked out again here for every destination pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "SurfaceTestSupport.h"
#include "gfx2d/Surface16.h"

namespace {

class Surface16RotationTest : public ScreenFixture {};

// Destination pixel (X, Y) of a side x side square shows source pixel
// (u, v) = ((c dx >> 16) + w / 2 - (s dy >> 16), (s dx >> 16) + h / 2 +
// (c dy >> 16)) with dx = X - side / 2, dy = Y - side / 2, or the key when
// that lies outside the source; a row is flagged when it holds the key value.
void ExpectRotatedByTheRule(const Surface16& source, float angle, const std::string& where) {
    Surface16 rotated;
    source.RotoZoom(angle, rotated);
    const int64_t side = int64_t{std::max(source.width, source.height)} * 71 / 50;
    ASSERT_EQ(rotated.width, side) << where;
    ASSERT_EQ(rotated.height, side) << where;
    const int64_t s = RotoZoomSine(angle), c = RotoZoomCosine(angle);
    bool anyKey = false;
    for (int64_t Y = 0; Y < side; ++Y) {
        const int64_t dy = Y - side / 2;
        bool keyed = false;
        for (int64_t X = 0; X < side; ++X) {
            const int64_t dx = X - side / 2;
            const int64_t u = ((c * dx) >> 16) + source.width / 2 - ((s * dy) >> 16);
            const int64_t v = ((s * dx) >> 16) + source.height / 2 + ((c * dy) >> 16);
            const bool inside = u >= 0 && u < source.width && v >= 0 && v < source.height;
            const uint16_t expected = inside ? source.pixels[v * source.width + u] : source.key;
            ASSERT_EQ(rotated.pixels[Y * side + X], expected) << where << " at " << X << "," << Y;
            keyed = keyed || expected == source.key;
        }
        ASSERT_EQ(rotated.rowFlags[Y], keyed ? 1 : 0) << where << " row " << Y;
        anyKey = anyKey || keyed;
    }
    EXPECT_EQ(rotated.hasKey, anyKey ? 1 : 0) << where;
}

TEST_F(Surface16RotationTest, EveryAngleFollowsThePerPixelRule) {
    const struct {
        int32_t width, height;
    } sizes[] = {{10, 10}, {9, 4}, {4, 13}, {1, 7}, {16, 1}, {31, 20}};
    for (const auto& size : sizes) {
        Surface16 source;
        surfacetest::MakeNumbered(source, size.width, size.height);
        source.key = 0xF810;
        for (float angle = -370.0f; angle <= 370.0f; angle += 6.25f) {
            ExpectRotatedByTheRule(source, angle, std::to_string(size.width) + " x " + std::to_string(size.height) +
                                                      " by " + std::to_string(angle));
        }
    }
}

// A square turned by 45 degrees fills its middle rows completely; whether
// they are flagged then depends on the pixels alone (white is the key value
// of an image without key pixels).
TEST_F(Surface16RotationTest, FullRowsAreFlaggedOnlyByTheirOwnPixels) {
    for (const uint16_t colour : {uint16_t{0x1234}, kNoKeyPixelsKey}) {
        Surface16 source;
        surfacetest::MakeSolid(source, 40, 40, colour);
        ExpectRotatedByTheRule(source, 45.0f, "colour " + std::to_string(colour));
        Surface16 rotated;
        source.RotoZoom(45.0f, rotated);
        EXPECT_EQ(rotated.rowFlags[rotated.height / 2], colour == kNoKeyPixelsKey ? 1 : 0);
    }
}

}  // namespace
