// The planner's open list container: end and middle insertion and removal,
// wrap-around, the full and empty states and refused indices.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "pathfind/FixedDeque.h"

namespace {

std::vector<int> Contents(const FixedDeque<int>& d) {
    std::vector<int> out;
    for (uint32_t i = 0; i < d.Size(); ++i) out.push_back(d.At(i));
    return out;
}

// Capacity 4 with 20, 10, 30 at positions 3, 0, 1 (head 3, tail 2).
void MakeWrapped(FixedDeque<int>& d) {
    ASSERT_TRUE(d.Allocate(4));
    ASSERT_TRUE(d.Insert(0, 10));  // empty: stored at the tail, position 0
    ASSERT_TRUE(d.Insert(0, 20));  // at the head: head steps back to 3
    ASSERT_TRUE(d.Insert(2, 30));  // at the tail: position 1
    ASSERT_EQ(d.Head(), 3u);
    ASSERT_EQ(d.Tail(), 2u);
    ASSERT_EQ(d.AtPosition(3), 20);
    ASSERT_EQ(d.AtPosition(0), 10);
    ASSERT_EQ(d.AtPosition(1), 30);
}

TEST(FixedDequeTest, ErasingTheFrontOfAWrappedDequeAdvancesTheHeadToZero) {
    FixedDeque<int> d;
    MakeWrapped(d);
    EXPECT_TRUE(d.Erase(0));
    EXPECT_EQ(d.Head(), 0u);
    EXPECT_EQ(d.Tail(), 2u);
    EXPECT_EQ(Contents(d), (std::vector<int>{10, 30}));
}

TEST(FixedDequeTest, ErasingTheBackOfAWrappedDequeStepsTheTailBack) {
    FixedDeque<int> d;
    MakeWrapped(d);
    EXPECT_TRUE(d.Erase(2));
    EXPECT_EQ(d.Head(), 3u);
    EXPECT_EQ(d.Tail(), 1u);
    EXPECT_EQ(Contents(d), (std::vector<int>{20, 10}));
}

// A middle erase moves the shorter side by one place: the back part (the
// tail steps back) or the front part (the head steps forward).
TEST(FixedDequeTest, ErasingInTheMiddleMovesTheShorterSide) {
    FixedDeque<int> wrapped;
    MakeWrapped(wrapped);
    EXPECT_TRUE(wrapped.Erase(1));
    EXPECT_EQ(wrapped.Head(), 3u);
    EXPECT_EQ(wrapped.Tail(), 1u);
    EXPECT_FALSE(wrapped.IsEmpty());
    EXPECT_EQ(Contents(wrapped), (std::vector<int>{20, 30}));

    FixedDeque<int> d;
    ASSERT_TRUE(d.Allocate(8));
    for (int v : {1, 2, 3, 4, 5}) ASSERT_TRUE(d.PushBack(v));
    EXPECT_TRUE(d.Erase(1));
    EXPECT_EQ(d.Head(), 1u);
    EXPECT_EQ(d.Tail(), 5u);
    EXPECT_EQ(Contents(d), (std::vector<int>{1, 3, 4, 5}));
}

TEST(FixedDequeTest, InsertIntoAnEmptyDequeStoresAtTheTailAndOnlyAtIndexZero) {
    FixedDeque<int> d;
    ASSERT_TRUE(d.Allocate(4));
    int out = 0;
    ASSERT_TRUE(d.PushBack(1));
    ASSERT_TRUE(d.PushBack(2));
    ASSERT_TRUE(d.Erase(0));
    ASSERT_TRUE(d.PopBack(out));
    ASSERT_TRUE(d.IsEmpty());
    ASSERT_EQ(d.Head(), 1u);
    ASSERT_EQ(d.Tail(), 1u);

    EXPECT_FALSE(d.Insert(1, 7));
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_TRUE(d.Insert(0, 7));
    EXPECT_EQ(d.AtPosition(1), 7);
    EXPECT_EQ(d.Tail(), 2u);
    EXPECT_EQ(d.Size(), 1u);
}

TEST(FixedDequeTest, InsertAtTheHeadFromPositionZeroWrapsToTheLastPosition) {
    FixedDeque<int> d;
    ASSERT_TRUE(d.Allocate(5));
    ASSERT_TRUE(d.PushBack(1));
    ASSERT_TRUE(d.Insert(0, 2));
    EXPECT_EQ(d.Head(), 4u);
    EXPECT_EQ(d.AtPosition(4), 2);
    EXPECT_EQ(Contents(d), (std::vector<int>{2, 1}));
}

// A middle insert moves the shorter side by one place, also when it fills
// the deque (head = tail with the empty flag clear).
TEST(FixedDequeTest, AMiddleInsertMovesTheShorterSide) {
    const struct {
        uint32_t index;
        uint32_t head, tail;
        std::vector<int> contents;
    } cases[] = {
        {1, 3, 3, {1, 9, 2, 3}},  // the front part moves: the head steps back
        {2, 0, 0, {1, 2, 9, 3}},  // the back part moves: the tail advances
    };
    for (const auto& c : cases) {
        FixedDeque<int> d;
        ASSERT_TRUE(d.Allocate(4));
        for (int v : {1, 2, 3}) ASSERT_TRUE(d.PushBack(v));
        ASSERT_TRUE(d.Insert(c.index, 9));
        EXPECT_EQ(d.Head(), c.head) << c.index;
        EXPECT_EQ(d.Tail(), c.tail) << c.index;
        EXPECT_TRUE(d.IsFull()) << c.index;
        EXPECT_EQ(Contents(d), c.contents) << c.index;
    }
}

TEST(FixedDequeTest, AFullDequeRefusesEveryInsertAndKeepsItsElements) {
    FixedDeque<int> d;
    MakeWrapped(d);
    ASSERT_TRUE(d.PushBack(40));
    ASSERT_TRUE(d.IsFull());
    for (uint32_t index : {0u, 1u, 2u, 3u, 4u}) EXPECT_FALSE(d.Insert(index, 99)) << index;
    EXPECT_FALSE(d.PushBack(99));
    EXPECT_EQ(Contents(d), (std::vector<int>{20, 10, 30, 40}));
}

// Indices beyond the size are refused: inserting at the capacity of a deque
// that is not full would otherwise land at the head.
TEST(FixedDequeTest, IndicesBeyondTheContentAreRefused) {
    FixedDeque<int> d;
    MakeWrapped(d);
    for (uint32_t index : {4u, 5u, 7u, UINT32_MAX}) {
        EXPECT_FALSE(d.Insert(index, 99)) << index;
        EXPECT_FALSE(d.Erase(index)) << index;
    }
    EXPECT_FALSE(d.Erase(3));
    EXPECT_EQ(Contents(d), (std::vector<int>{20, 10, 30}));
    EXPECT_EQ(d.Head(), 3u);
    EXPECT_EQ(d.Tail(), 2u);
}

// A deque without capacity (as constructed) holds nothing.
TEST(FixedDequeTest, ADequeWithoutCapacityRefusesEverything) {
    FixedDeque<int> fresh;
    FixedDeque<int> zero;
    ASSERT_TRUE(zero.Allocate(0));
    for (FixedDeque<int>* d : {&fresh, &zero}) {
        int out = 0;
        EXPECT_FALSE(d->Insert(0, 1));
        EXPECT_FALSE(d->PushBack(1));
        EXPECT_FALSE(d->PopBack(out));
        EXPECT_FALSE(d->Erase(0));
        EXPECT_TRUE(d->IsEmpty());
        EXPECT_EQ(d->Size(), 0u);
    }
}

// Random inserts and erases at every index (valid or not) against a plain
// model, over several capacities so that every wrap-around is met.
TEST(FixedDequeTest, AgreesWithAModelUnderRandomInsertsAndErases) {
    std::mt19937 random(12345);
    for (uint32_t capacity : {1u, 2u, 3u, 5u, 8u, 13u}) {
        FixedDeque<int> d;
        ASSERT_TRUE(d.Allocate(capacity));
        std::deque<int> model;
        for (int op = 0; op < 4000; ++op) {
            const uint32_t index = random() % (capacity + 3);
            const int value = op;
            if (random() % 2 == 0) {
                const bool expected = model.size() < capacity && index <= model.size();
                ASSERT_EQ(d.Insert(index, value), expected);
                if (expected) model.insert(model.begin() + index, value);
            } else {
                const bool expected = index < model.size();
                ASSERT_EQ(d.Erase(index), expected);
                if (expected) model.erase(model.begin() + index);
            }
            ASSERT_EQ(d.Size(), model.size());
            ASSERT_EQ(d.IsEmpty(), model.empty());
            ASSERT_EQ(d.IsFull(), model.size() == capacity);
            ASSERT_LT(d.Head(), capacity);
            ASSERT_LT(d.Tail(), capacity);
            ASSERT_EQ(Contents(d), std::vector<int>(model.begin(), model.end()));
        }
    }
}

}  // namespace
