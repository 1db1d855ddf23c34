/*
 * Checks the generator through its global state g_isaacState: seeding, whole cycles, and bounded
 * draws with RandomUpTo. Each test first resets that state, because seeding a second time gives a
 * different first result, so the expected values hold only when seeding starts from the load-time
 * state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Isaac.h"

namespace {

// The generator as it is when the program is loaded.
void FreshGenerator() { g_isaacState = IsaacState{}; }

// Expected values for one seed: what IsaacSeed returns, the next three IsaacRound results, and
// three RandomUpTo(99) draws after a fresh seeding.
struct CheckValues {
    uint32_t seed;
    uint32_t firstResult;
    uint32_t rounds[3];
    double upTo99[3];
};

class IsaacCheckTest : public ::testing::TestWithParam<CheckValues> {};

TEST_P(IsaacCheckTest, SeedingAndCycles) {
    const CheckValues& c = GetParam();
    FreshGenerator();
    EXPECT_EQ(IsaacSeed(c.seed), c.firstResult);
    EXPECT_EQ(g_isaacState.results[0], c.firstResult);
    EXPECT_EQ(g_isaacState.count, 256u);
    for (uint32_t expected : c.rounds) EXPECT_EQ(IsaacRound(), expected);

    FreshGenerator();
    IsaacSeed(c.seed);
    for (double expected : c.upTo99) EXPECT_EQ(RandomUpTo(99), expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, IsaacCheckTest,
                         ::testing::Values(CheckValues{0, 0xCCF4A6A5, {0x52F1B2DA, 0x2BDD209E, 0x688C57F1}, {74, 94, 17}},
                                           CheckValues{2147483647, 0xB49AF230,
                                                       {0x6353F8DD, 0x3F1EE367, 0x79762681},
                                                       {81, 3, 41}}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

TEST(Isaac, ReseedingMixesInTheCurrentResults) {
    FreshGenerator();
    IsaacSeed(0);
    uint32_t again = IsaacSeed(0);
    EXPECT_NE(again, 0xCCF4A6A5u);
}

TEST(Isaac, NonPositiveBoundsDoNotAdvance) {
    FreshGenerator();
    IsaacSeed(0);
    EXPECT_EQ(RandomUpTo(0), 0);
    EXPECT_EQ(RandomUpTo(-5), 0);
    // Bounds of zero or below return 0 without drawing, so cc still counts only the cycle that
    // seeding ran.
    EXPECT_EQ(g_isaacState.cc, 1u);
    EXPECT_EQ(RandomUpTo(0.5), 0);  // a cycle runs; the modulus is 1
    EXPECT_EQ(g_isaacState.cc, 2u);
    EXPECT_EQ(RandomUpTo(99), 94);  // the third word of the sequence
}

TEST(Isaac, WideBoundsTakeTheWholeWord) {
    for (double n : {4294967295.0, 4294967296.0, 1e15}) {
        FreshGenerator();
        IsaacSeed(0);
        // Any bound of 4294967295 or more returns the word unreduced, the same word IsaacRound
        // returns first after seeding 0.
        EXPECT_EQ(RandomUpTo(n), static_cast<double>(0x52F1B2DAu)) << n;
    }
    FreshGenerator();
    IsaacSeed(0);
    // Below that the modulus is the bound plus one: 4294967294 reduces the word mod 4294967295.
    EXPECT_EQ(RandomUpTo(4294967294.0), static_cast<double>(0x52F1B2DAu % 4294967295u));
}

TEST(Isaac, DrawsCoverTheWholeRange) {
    FreshGenerator();
    IsaacSeed(12345);
    // Bound 52 must give every integer from 0 to 52, both ends included, within 5000 draws.
    bool seen[53] = {};
    for (int n = 0; n < 5000; ++n) {
        double r = RandomUpTo(52);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 52);
        ASSERT_EQ(r, static_cast<int>(r));
        seen[static_cast<int>(r)] = true;
    }
    for (int v = 0; v <= 52; ++v) EXPECT_TRUE(seen[v]) << v;
}

}  // namespace
