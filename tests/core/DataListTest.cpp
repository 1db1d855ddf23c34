/*
 * Checks that DATA items are read in order through the list made current by RestoreData, and that
 * reading past the end, without a list or from an empty list ends with runtime error 20.
 */
#include <gtest/gtest.h>

#include "RuntimeErrorExpect.h"
#include "core/DataList.h"
#include "core/StringValue.h"

namespace {

// A null text marks a number item; the middle item carries only text.
const DataItem kItems[] = {{3, nullptr}, {0, "4x"}, {0.5, nullptr}};

TEST(DataList, ReadsNumbersAndTexts) {
    DataList list{kItems, 3, 0};
    RestoreData(list);
    double a = -1, b = -1, c = -1;
    ReadDataNumber(a);
    ReadDataNumber(b);
    ReadDataNumber(c);
    EXPECT_EQ(a, 3);
    // The number is read from the front of the text "4x", giving 4.
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 0.5);

    RestoreData(list);
    StringValue s;
    ReadDataString(s);
    EXPECT_STREQ(s.CStr(), "3");
    ReadDataString(s);
    EXPECT_STREQ(s.CStr(), "4x");
    ReadDataString(s);
    // 0.5 is read back as text without a leading zero.
    EXPECT_STREQ(s.CStr(), ".5");
}

TEST(DataList, RestoreRewindsAndSwitches) {
    const DataItem other[] = {{7, nullptr}, {0, "abc"}};
    DataList first{kItems, 3, 0};
    DataList second{other, 2, 0};
    RestoreData(first);
    double x = 0;
    ReadDataNumber(x);
    ReadDataNumber(x);
    RestoreData(second);
    ReadDataNumber(x);
    EXPECT_EQ(x, 7);
    ReadDataNumber(x);
    // Text that does not start with a number reads as 0.
    EXPECT_EQ(x, 0);  // no number in front
    RestoreData(first);
    // RestoreData rewinds next to 0 even on a list that was read before.
    EXPECT_EQ(first.next, 0);
    ReadDataNumber(x);
    EXPECT_EQ(x, 3);
}

TEST(DataListDeathTest, ReadingPastTheEndIsError20) {
    const DataItem two[] = {{3, nullptr}, {0, "4x"}};
    DataList list{two, 2, 0};
    auto readThree = [&] {
        RestoreData(list);
        double x;
        ReadDataNumber(x);
        ReadDataNumber(x);
        ReadDataNumber(x);
    };
    EXPECT_RUNTIME_ERROR(readThree(), 20);
    auto readStrings = [&] {
        RestoreData(list);
        StringValue s;
        for (int n = 0; n < 3; ++n) ReadDataString(s);
    };
    EXPECT_RUNTIME_ERROR(readStrings(), 20);
    auto noList = [] {
        // With no current list, any read ends with error 20.
        g_currentDataList = nullptr;
        double x;
        ReadDataNumber(x);
    };
    EXPECT_RUNTIME_ERROR(noList(), 20);
    DataList empty{nullptr, 0, 0};
    auto emptyList = [&] {
        RestoreData(empty);
        StringValue s;
        ReadDataString(s);
    };
    EXPECT_RUNTIME_ERROR(emptyList(), 20);
}

}  // namespace
