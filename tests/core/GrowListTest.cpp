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

TEST(GrowList, AppendGrowsToTheMinimumThenDoubles) {
    GrowList<int> list;
    EXPECT_EQ(list.step, 128);
    EXPECT_EQ(list.minimum, 512);
    auto steps = GrowthSteps(list, 5000);
    // Appending asks for count + 1 elements and grows when that is not below
    // the capacity, then to twice the capacity by the step rule: the 512th
    // element already grows the list, to 1152 (2 x 512 rounded up past the
    // next step).
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 512}, {512, 1152}, {1152, 2432}, {2432, 4992}, {4992, 10112}}));
    for (int n = 0; n < 5000; ++n) ASSERT_EQ(list[n], n);
}

TEST(GrowList, ReserveKeepsTheStepRule) {
    GrowList<int> list;
    list.Reserve(1000);
    EXPECT_EQ(list.capacity, 1024);
    list.Reserve(5);
    EXPECT_EQ(list.capacity, 1024);
    int* before = list.data;
    list.Reserve(1024);  // at the capacity: a new block, one step larger
    EXPECT_NE(list.data, before);
    EXPECT_EQ(list.capacity, 1152);
    list.Reserve(1);
    EXPECT_EQ(list.capacity, 1152);
}

TEST(GrowList, OwnStepAndMinimum) {
    GrowList<int> list(16, 32);
    auto steps = GrowthSteps(list, 100);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 32}, {32, 80}, {80, 176}}));
}

// An element that counts how often it is assigned.
struct Counted {
    static inline long assignments = 0;
    int value = 0;
    Counted() = default;
    Counted(const Counted&) = default;
    Counted& operator=(const Counted& other) {
        ++assignments;
        value = other.value;
        return *this;
    }
};

TEST(GrowList, AppendsCostLinearTimeWhateverTheStep) {
    // With a growth of a fixed step, 200000 appends would move the elements
    // about 200000^2 / (2 x 16) = 1.25e9 times.
    for (int32_t step : {1, 16, 128}) {
        GrowList<Counted> list(step, step);
        Counted::assignments = 0;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            Counted c;
            c.value = i;
            list.Append(c);
        }
        EXPECT_LT(Counted::assignments, 4L * n) << "step " << step;
        for (int i = 0; i < n; ++i) ASSERT_EQ(list[i].value, i);
    }
}

TEST(GrowList, ClassElementsSurviveGrowth) {
    GrowList<StringValue> list;
    for (int n = 0; n < 700; ++n) list.Append(StringValue(std::to_string(n).c_str()));
    EXPECT_EQ(list.capacity, 1152);
    for (int n = 0; n < 700; ++n) ASSERT_STREQ(list[n].CStr(), std::to_string(n).c_str());
}

TEST(GrowList, AppendingOneOfItsOwnElementsAcrossAGrowth) {
    // Each append that grows the list releases the storage its argument lies
    // in, whether the argument is copied or moved.
    GrowList<StringValue> strings(4, 4);
    strings.Append(StringValue("first"));
    for (int n = 1; n < 9; ++n) strings.Append(strings[n - 1]);
    EXPECT_EQ(strings.capacity, 12);
    for (int n = 0; n < 9; ++n) ASSERT_STREQ(strings[n].CStr(), "first") << n;

    GrowList<int> numbers(4, 4);
    numbers.Append(7);
    for (int n = 1; n < 9; ++n) numbers.Append(numbers[0]);
    for (int n = 0; n < 9; ++n) ASSERT_EQ(numbers[n], 7) << n;

    GrowList<StringValue> moved(4, 4);
    moved.Append(StringValue("last"));
    for (int n = 1; n < 9; ++n) moved.Append(std::move(moved[n - 1]));
    EXPECT_STREQ(moved[8].CStr(), "last");
}

}  // namespace
