// Finding and calling a sub by its name in a sub-name table.
#include <gtest/gtest.h>

#include <string>

#include "core/SubLookup.h"

namespace {

// One call counter per sub, so the test can tell which sub ran. Each sub returns its new count,
// which CallSubByName hands back.
int g_subCalls[3];
double Affiche() { return ++g_subCalls[0]; }
double Tri() { return ++g_subCalls[1]; }
double HitScore() { return ++g_subCalls[2]; }

// Sorted by strcmp, capitals first, ended by a null sub. The name after the
// end must never be reached.
const SubEntry kTable[] = {
    {Affiche, "Affiche"}, {Tri, "Tri"}, {HitScore, "hit_score"}, {nullptr, nullptr}, {Affiche, "Hidden"},
};

// Matching is exact and case-sensitive and stops at the null entry, so Hidden, placed after it, is
// never found. A table holding only the end entry finds nothing.
TEST(SubLookup, FindsOnlyTheExactName) {
    EXPECT_EQ(FindSubByName(kTable, "Affiche"), &kTable[0]);
    EXPECT_EQ(FindSubByName(kTable, "Tri"), &kTable[1]);
    EXPECT_EQ(FindSubByName(kTable, "hit_score"), &kTable[2]);
    for (const char* name : {"tri", "TRI", "Tri ", "Tr", "Hit_score", "", "Unknown", "Hidden"}) {
        EXPECT_EQ(FindSubByName(kTable, name), nullptr) << name;
    }
    const SubEntry empty[] = {{nullptr, nullptr}};
    EXPECT_EQ(FindSubByName(empty, "Tri"), nullptr);
}

// A found sub runs without printing anything and its value comes back. An unknown name returns 0
// and prints one CALLBYNAME failure line with the name quoted as given, so printf directives in
// the name come out literally.
TEST(SubLookup, CallsTheSubOrPrintsTheFailureLine) {
    g_subCalls[0] = g_subCalls[1] = g_subCalls[2] = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CallSubByName(kTable, StringValue("Tri")), 1);
    EXPECT_EQ(CallSubByName(kTable, StringValue("hit_score")), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(g_subCalls[1], 1);
    EXPECT_EQ(g_subCalls[2], 1);

    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"tri", "CALLBYNAME \"tri\" *** failed ***\n"},
        {"Unknown sub", "CALLBYNAME \"Unknown sub\" *** failed ***\n"},
        {"", "CALLBYNAME \"\" *** failed ***\n"},
        {"%s%n", "CALLBYNAME \"%s%n\" *** failed ***\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(CallSubByName(kTable, StringValue(c.name)), 0) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    }
    // Only the two successful lookups called a sub.
    EXPECT_EQ(g_subCalls[0] + g_subCalls[1] + g_subCalls[2], 2);
}

}  // namespace
