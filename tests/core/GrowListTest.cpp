#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GrowList.h"
#include "core/StringValue.h"

namespace {

// The capacity after each append, recorded where it changes.
std::vector<std::pair<int, int>> GrowthSteps(GrowList<int>& list, int appends) {
    std::vector<std::pair<int, int>> steps;
    int last = list.capacity;
    for (int n = 0; n < appends; ++n) {
        list.Append(n);
        if (list.capacity != last) steps.emplace_back(list.count, list.capacity);
        last = list.capacity;
    }
    return steps;
}

TEST(GrowList, GrowsToTheMinimumThenByStep) {
    GrowList<int> list;
    EXPECT_EQ(list.step, 128);
    EXPECT_EQ(list.minimum, 512);
    auto steps = GrowthSteps(list, 1000);
    // Appending asks for count + 1 elements and grows when that is not below
    // the capacity, so the 640th element already grows the list to 768.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 512}, {513, 640}, {640, 768}, {768, 896}, {896, 1024}}));
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(list[n], n);
}

TEST(GrowList, ReserveAtCapacityReallocates) {
    GrowList<int> list;
    for (int n = 0; n < 511; ++n) list.Append(n);
    int* before = list.data;
    list.Append(511);  // the 512th element asks for 512 = capacity
    EXPECT_NE(list.data, before);
    EXPECT_EQ(list.capacity, 512);
    for (int n = 0; n < 512; ++n) ASSERT_EQ(list[n], n);

    GrowList<int> other;
    other.Reserve(1000);
    EXPECT_EQ(other.capacity, 1024);
    other.Reserve(5);
    EXPECT_EQ(other.capacity, 1024);
    other.Reserve(1024);
    EXPECT_EQ(other.capacity, 1152);
}

TEST(GrowList, OwnStepAndMinimum) {
    GrowList<int> list(16, 32);
    auto steps = GrowthSteps(list, 70);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 32}, {33, 48}, {48, 64}, {64, 80}}));
}

TEST(GrowList, ClassElementsSurviveGrowth) {
    GrowList<StringValue> list;
    for (int n = 0; n < 700; ++n) list.Append(StringValue(std::to_string(n).c_str()));
    EXPECT_EQ(list.capacity, 768);
    for (int n = 0; n < 700; ++n) ASSERT_STREQ(list[n].CStr(), std::to_string(n).c_str());
}

TEST(GrowList, AppendingOneOfItsOwnElementsAcrossAGrowth) {
    // Each append at a full capacity releases the storage its argument lies in.
    GrowList<StringValue> strings(4, 4);
    strings.Append(StringValue("first"));
    for (int n = 1; n < 9; ++n) strings.Append(strings[n - 1]);
    EXPECT_EQ(strings.capacity, 12);
    for (int n = 0; n < 9; ++n) ASSERT_STREQ(strings[n].CStr(), "first") << n;

    GrowList<int> numbers(4, 4);
    numbers.Append(7);
    for (int n = 1; n < 9; ++n) numbers.Append(numbers[0]);
    for (int n = 0; n < 9; ++n) ASSERT_EQ(numbers[n], 7) << n;
}

}  // namespace
