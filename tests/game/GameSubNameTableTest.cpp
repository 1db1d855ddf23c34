// The game's own call-by-name table.
#include <gtest/gtest.h>

#include "SubNameCheck.h"

TEST(SubNameTable, HoldsTheGameSubsInOrder) { EXPECT_TRUE(gametest::CheckSubNameTable(SubNameTable)); }
