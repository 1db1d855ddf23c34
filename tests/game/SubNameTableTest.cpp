// The order of the sub names, and the table check the game's table must
// pass.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SubNameCheck.h"

namespace {

// Gives every built entry a non-null sub, so the check treats only the closing entry as the end of
// the table.
double SomeSub() { return 0; }

// Keeps the given order of names and always appends the null entry, so each table built here ends
// where the check expects it after the 22 subs.
std::vector<SubEntry> TableOfNames(std::vector<const char*> names) {
    std::vector<SubEntry> table;
    for (const char* name : names) table.push_back({SomeSub, name});
    table.push_back({nullptr, nullptr});
    return table;
}

TEST(SubNames, SortedByStrcmpWithCapitalsFirst) {
    for (int i = 1; i < gametest::kSubCount; ++i)
        EXPECT_LT(std::strcmp(gametest::kSubNames[i - 1], gametest::kSubNames[i]), 0) << gametest::kSubNames[i];
    EXPECT_STREQ(gametest::kSubNames[gametest::kSubCount - 1], "hit_score");
}

TEST(SubNames, CheckFindsWrongTables) {
    std::vector<const char*> names(std::begin(gametest::kSubNames), std::end(gametest::kSubNames));
    EXPECT_TRUE(gametest::CheckSubNameTable(TableOfNames(names).data()));

    std::vector<const char*> swapped = names;
    // Entries 13 and 14 are "Gagner" and "Gain", so the swapped table fails on the name of entry
    // 13.
    std::swap(swapped[13], swapped[14]);  // "Gain" before "Gagner"
    EXPECT_FALSE(gametest::CheckSubNameTable(TableOfNames(swapped).data()));

    std::vector<const char*> wrongCase = names;
    // The names are compared with strcmp, so the lower-case "tri" fails the name check at entry
    // 20.
    wrongCase[20] = "tri";
    EXPECT_FALSE(gametest::CheckSubNameTable(TableOfNames(wrongCase).data()));

    // With 21 names, the null entry sits at index 21 and the check reports that the table ends
    // there.
    std::vector<const char*> shorter(names.begin(), names.end() - 1);
    EXPECT_FALSE(gametest::CheckSubNameTable(TableOfNames(shorter).data()));

    std::vector<SubEntry> unterminated = TableOfNames(names);
    // This turns the closing entry into a 23rd named sub. With the new null entry pushed after it,
    // index 22 holds a sub.
    unterminated.back() = {SomeSub, "zz"};
    unterminated.push_back({nullptr, nullptr});
    EXPECT_FALSE(gametest::CheckSubNameTable(unterminated.data()));
}

}  // namespace
