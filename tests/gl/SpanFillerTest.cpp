#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PixelReference.h"
#include "gl/FixedReciprocal.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"

namespace {

using pixelref::BoundTarget;
using swr::EdgeStepper;
using swr::RasterizerSubdivAffine;
using swr::VertexFormat;

using SpanFiller = void (*)(const EdgeStepper&, const EdgeStepper&, int32_t, int32_t);

struct SpanVariant {
    VertexFormat format;
    bool depth;
    const char* name;
    SpanFiller fill;
};

const std::vector<SpanVariant>& Variants() {
    static const std::vector<SpanVariant> table = {
#define SWR_SPAN_ROW(F, D) {SWR_FORMAT(F), SWR_DEPTH(D), #F "_" #D, &RasterizerSubdivAffine::FillSpan_##F##_##D},
        SWR_FOR_EACH_VARIANT(SWR_SPAN_ROW)
#undef SWR_SPAN_ROW
    };
    return table;
}

// 32-bit wrapping helpers for the reference.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int32_t MulShift(int32_t a, int32_t b) { return Wrap((int64_t{a} * b) >> 16); }
int32_t AddTimes(int32_t base, int64_t k, int32_t step) {
    return Wrap(
        static_cast<int64_t>(static_cast<uint64_t>(base) + static_cast<uint64_t>(k) * static_cast<uint32_t>(step)));
}

constexpr int32_t kWidth = 64;
constexpr int32_t kRows = 3;
constexpr int32_t kRow = 1;

struct SpanCase {
    int32_t leftX, rightX, clipX0, clipX1;
};

// Varyings times q at the left edge and their steps, in the order u, v, r,
// g, b, light; each format takes those it has.
const pixelref::Inputs kStart{0x1000, 0x3000, 0x5000, 0x2000, 0x6000, 0x50000};
const pixelref::Inputs kStep{0x123, -0x77, 0x40, -0x20, 0x10, 0x3000};

// The expected colour and depth rows after one span, pixel by pixel: the
// run a column belongs to, the true values at both ends of that run through
// the reciprocal of q, the linear step between them, then the pixel rules.
void ReferenceSpan(const SpanVariant& variant, const EdgeStepper& left, const SpanCase& c,
                   std::vector<uint16_t>& colour, std::vector<uint16_t>& depth) {
    const int32_t* g = left.gradients;
    const int n = swr::FormatVaryingCount(variant.format);
    const int64_t start = std::max(c.leftX, c.clipX0);
    const int64_t end = std::min(c.rightX, c.clipX1);
    const int64_t skipped = start - c.leftX;
    for (int64_t x = start; x < end; ++x) {
        const int64_t runStart = start + (x - start) / 16 * 16;
        const bool full = runStart + 16 <= end;
        const int32_t length = static_cast<int32_t>(full ? 16 : end - runStart);
        const int64_t k0 = skipped + (runStart - start);
        const int32_t q0 = AddTimes(left.values[swr::kSlotReciprocalW], k0, g[swr::kSlotReciprocalW]);
        const int32_t inverse = FixedReciprocal(length << 16);
        // The reciprocal of w is taken as at least 8, where FixedReciprocal is valid.
        const int32_t w0 = FixedReciprocal(std::max(q0, 8));
        const int32_t w1 = FixedReciprocal(std::max(AddTimes(q0, length, g[swr::kSlotReciprocalW]), 8));
        const int32_t k = static_cast<int32_t>(x - runStart);
        int32_t values[6] = {};
        for (int i = 0; i < n; ++i) {
            const int32_t p0 = AddTimes(left.values[swr::kSlotFirstVarying + i], k0, g[swr::kSlotFirstVarying + i]);
            const int32_t a = MulShift(p0, w0);
            const int32_t b = MulShift(AddTimes(p0, length, g[swr::kSlotFirstVarying + i]), w1);
            const int32_t diff = Wrap(int64_t{b} - a);
            const int32_t step = full ? diff / 16 : MulShift(diff, inverse);
            values[i] = AddTimes(a, k, step);
        }
        const int32_t z0 = AddTimes(left.values[swr::kSlotDepth], k0, g[swr::kSlotDepth]);
        const int32_t stepZ = full ? Wrap(int64_t{16} * g[swr::kSlotDepth]) / 16
                                   : MulShift(Wrap(int64_t{length} * g[swr::kSlotDepth]), inverse);
        const uint32_t z = static_cast<uint32_t>(AddTimes(z0, k, stepZ));
        const size_t index = static_cast<size_t>(kRow * kWidth + x);
        if (variant.depth) {
            const uint16_t d = static_cast<uint16_t>(z >> 16);
            if (depth[index] < d) continue;
            depth[index] = d;
        }
        uint16_t pixel = 0;
        if (pixelref::RefColour(variant.format, pixelref::Gather(variant.format, values), g_renderContext, &pixel))
            colour[index] = pixel;
    }
}

class SpanFillerTest : public ::testing::TestWithParam<SpanVariant> {
   protected:
    void SetUp() override {
        // Stored depths around the span's own, so some pixels pass and some fail.
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t y = 0; y < kRows; ++y) target.Depth(x, y) = static_cast<uint16_t>(0x7F00 + (x * 37) % 160);
        gradients[swr::kSlotReciprocalW] = 0x90;
        gradients[swr::kSlotDepth] = 0x00030000;
        const std::vector<int32_t> p = pixelref::Spread(GetParam().format, kStart);
        const std::vector<int32_t> dp = pixelref::Spread(GetParam().format, kStep);
        for (size_t i = 0; i < p.size(); ++i) {
            left.values[swr::kSlotFirstVarying + i] = p[i];
            gradients[swr::kSlotFirstVarying + i] = dp[i];
        }
        left.y = kRow;
        left.values[swr::kSlotReciprocalW] = 0x6000;
        left.values[swr::kSlotDepth] = 0x7F000000;
        left.gradients = gradients;
    }

    void CheckCase(const SpanCase& c) {
        SCOPED_TRACE("span " + std::to_string(c.leftX) + ".." + std::to_string(c.rightX) + " clip " +
                     std::to_string(c.clipX0) + ".." + std::to_string(c.clipX1));
        std::vector<uint16_t> colour = target.colour;
        std::vector<uint16_t> depth = target.depth;
        ReferenceSpan(GetParam(), EdgeAt(c.leftX), c, colour, depth);
        EdgeStepper right;
        right.x = c.rightX;
        GetParam().fill(EdgeAt(c.leftX), right, c.clipX0, c.clipX1);
        for (size_t i = 0; i < colour.size(); ++i) {
            ASSERT_EQ(target.colour[i], colour[i]) << "colour at column " << i % kWidth << " row " << i / kWidth;
            ASSERT_EQ(target.depth[i], depth[i]) << "depth at column " << i % kWidth << " row " << i / kWidth;
        }
    }

    EdgeStepper EdgeAt(int32_t x) const {
        EdgeStepper e = left;
        e.x = x;
        return e;
    }

    BoundTarget target{kWidth, kRows};
    int32_t gradients[swr::kEdgeSlots] = {};
    EdgeStepper left;
};

TEST_P(SpanFillerTest, MatchesPerPixelReference) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    const std::vector<SpanCase> cases = {
        {10, 10, 0, kWidth},   // empty
        {12, 10, 0, kWidth},   // inverted
        {5, 6, 0, kWidth},     // one pixel
        {5, 20, 0, kWidth},    // remainder only
        {5, 21, 0, kWidth},    // one full run
        {5, 22, 0, kWidth},    // full run and a remainder of 1
        {3, 60, 0, kWidth},    // three runs and a remainder
        {-20, 30, 0, kWidth},  // starts left of the clip rectangle
        {2, 40, 7, kWidth},    // clipped on the left inside the buffer
        {4, 100, 0, 50},       // clipped on the right
        {55, 70, 0, 50},       // wholly right of the clip rectangle
        {big - 10, big, 0, kWidth},
        {small, 20, 0, kWidth},  // far left: the advance wraps as the values do
    };
    for (const SpanCase& c : cases) CheckCase(c);
}

TEST_P(SpanFillerTest, WritesOnlyItsRowInsideTheClipColumns) {
    const std::vector<uint16_t> before = target.colour;
    EdgeStepper right;
    right.x = 1000;
    GetParam().fill(EdgeAt(-1000), right, 9, 41);
    for (int32_t y = 0; y < kRows; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if (y != kRow || x < 9 || x >= 41) {
                ASSERT_EQ(target.Colour(x, y), before[y * kWidth + x]) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, SpanFillerTest, ::testing::ValuesIn(Variants()),
                         [](const ::testing::TestParamInfo<SpanVariant>& info) {
                             return std::string(info.param.name);
                         });

// With q the same at both edges the varyings step linearly: a C span from
// red 0 to red 1.0 over 32 columns brightens steadily.
TEST(SpanFiller, ConstantQStepsLinearly) {
    BoundTarget target(kWidth, kRows);
    int32_t g[swr::kEdgeSlots] = {};
    g[swr::kSlotFirstVarying] = 0x10000 / 32;
    EdgeStepper left;
    left.y = kRow;
    left.values[swr::kSlotReciprocalW] = 0x10000;
    left.values[swr::kSlotFirstVarying + 1] = 0x10000;
    left.values[swr::kSlotFirstVarying + 2] = 0x10000;
    left.gradients = g;
    EdgeStepper right;
    right.x = 32;
    RasterizerSubdivAffine::FillSpan_C_NoZ(left, right, 0, kWidth);
    for (int32_t x = 0; x < 32; ++x) {
        const int32_t red = target.Colour(x, kRow) >> 11;
        EXPECT_NEAR(red, (x * 0x10000 / 32 * 255) >> 19, 1) << x;
        EXPECT_EQ(target.Colour(x, kRow) & 0x7FF, 0x7FF) << x;
    }
    EXPECT_EQ(target.Colour(32, kRow), 0x1234);
}

}  // namespace
