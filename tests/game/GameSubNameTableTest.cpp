// The game's own call-by-name table, and the call-by-name command on it.
#include <gtest/gtest.h>

#include "HandNotation.h"
#include "SubNameCheck.h"
#include "core/CallByName.h"

namespace {

using gametest::GameTest;

// CheckSubNameTable checks the game's table against the expected subs and their order.
TEST(SubNameTable, HoldsTheGameSubsInOrder) { EXPECT_TRUE(gametest::CheckSubNameTable(SubNameTable)); }

// A name found in the table runs its sub and returns 1. A name that differs only in case returns
// 0, prints the failure line and runs nothing, so RankCount keeps what Tri set.
TEST_F(GameTest, CallByNameRunsAGameSubByItsExactName) {
    gametest::LayHand(gametest::ParseHand("Qa Qb 3c 5d 8a"));
    ClearHandResults();
    EXPECT_EQ(CALLBYNAME(StringValue("Tri")), 1);
    EXPECT_EQ(RankCount[12], 2);
    EXPECT_EQ(CALLBYNAME(StringValue("Resultat")), 1);
    EXPECT_EQ(HighPairCount, 1);

    testing::internal::CaptureStdout();
    EXPECT_EQ(CALLBYNAME(StringValue("tri")), 0);  // the case counts
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CALLBYNAME \"tri\" *** failed ***\n");
    EXPECT_EQ(RankCount[12], 2);
}

}  // namespace
