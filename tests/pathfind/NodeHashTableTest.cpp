// The planner's node pool and closed-set hash table.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "pathfind/NodeFactory.h"
#include "pathfind/NodeHashTable.h"

namespace {

// Sets only the second and third members, the coordinates. The pointers are null and the floats
// are 0.
Node MakeNode(int32_t x, int32_t y) { return Node{nullptr, x, y, 0.0f, 0.0f, nullptr}; }

TEST(NodeFactoryTest, HandsOutEveryNodeOnceThenNone) {
    NodeFactory pool;
    // Before Init the pool hands out no node.
    EXPECT_EQ(pool.NextNode(), nullptr);
    ASSERT_TRUE(pool.Init(3));
    std::set<Node*> seen;
    // Nodes come out in index order as At(0), At(1), At(2), and all three are distinct.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.NextFreeIndex(), i);
        Node* n = pool.NextNode();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n, pool.At(i));
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(pool.NextNode(), nullptr);
    EXPECT_EQ(pool.NextFreeIndex(), 3);
    // Five releases after three hand-outs stop the free index at 0, not -2.
    for (int i = 0; i < 5; ++i) pool.ReleaseOne();
    EXPECT_EQ(pool.NextFreeIndex(), 0);
}

TEST(NodeFactoryTest, InitWithoutAPositiveCountKeepsTheOldNodes) {
    NodeFactory pool;
    ASSERT_TRUE(pool.Init(4));
    Node* first = pool.NextNode();
    // A count of 0 or below is refused and keeps the old nodes, their count and the free index. A
    // later positive Init replaces the nodes and restarts at index 0.
    for (int32_t count : {0, -1, INT32_MIN}) {
        EXPECT_FALSE(pool.Init(count));
        EXPECT_EQ(pool.Count(), 4);
        EXPECT_EQ(pool.NextFreeIndex(), 1);
        EXPECT_EQ(pool.At(0), first);
    }
    ASSERT_TRUE(pool.Init(2));
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.NextFreeIndex(), 0);
}

// The rule on its own for every case; real tables for the small ones and,
// once, for the largest (2^24 buckets, 128 MB).
TEST(NodeHashTableTest, ResizeKeepsEvenBitCountsUpTo24) {
    const struct {
        int32_t asked;
        int32_t used;
    } cases[] = {{0, 0}, {1, 0}, {7, 6}, {8, 8}, {24, 24}, {25, 24}, {31, 24}, {-1, 24}, {INT32_MIN, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(NodeHashTable::UsableBits(c.asked), c.used) << c.asked;
        // Only tables of up to 2^8 buckets are built inside the loop.
        if (c.used > 8) continue;
        NodeHashTable table;
        // Resize returns the bits it used and leaves every bucket empty, including the last one.
        EXPECT_EQ(table.Resize(c.asked), c.used) << c.asked;
        EXPECT_EQ(table.BucketCount(), 1 << c.used) << c.asked;
        EXPECT_EQ(table.BucketHead(table.BucketCount() - 1), nullptr);
    }
    NodeHashTable largest;
    EXPECT_EQ(largest.Resize(31), 24);
    EXPECT_EQ(largest.BucketCount(), 1 << 24);
    EXPECT_EQ(largest.BucketHead((1 << 24) - 1), nullptr);
}

// Enough buckets for one cell each: 2^(bits / 2) covers the longer side.
TEST(NodeHashTableTest, BitsCoveringGiveEveryCellOfAGridItsOwnBucket) {
    // The bits are twice the bits that cover the longer side. For example, 17 needs 5 bits because
    // 2^5 = 32, which gives 10 for 17 x 2. Also 2000 needs 11, giving 22, and 5000 needs 13,
    // giving 26, which is capped at 24.
    const struct {
        int32_t width, height, bits;
    } cases[] = {{0, 0, 0},       {1, 1, 0},         {-5, -5, 0},       {2, 1, 2},          {3, 3, 4},
                 {16, 16, 8},     {17, 2, 10},       {256, 256, 16},    {1000, 1000, 20},   {3, 2000, 22},
                 {4096, 4096, 24}, {5000, 1, 24},    {INT32_MAX, 1, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(NodeHashTable::BitsCovering(c.width, c.height), c.bits) << c.width << " x " << c.height;
}

TEST(NodeHashTableTest, BucketTakesTheLowBitsOfBothCoordinates) {
    NodeHashTable table;
    // Before any Resize there is a single bucket, so every index is 0.
    EXPECT_EQ(table.BucketIndex(17, 35), 0);  // one bucket
    table.Resize(8);
    // With 8 bits, the 4 low bits of each coordinate are used: 17 & 15 = 1 and 35 & 15 = 3, so 1 +
    // (3 << 4) = 49. For (-1, -1) this gives 15 + 15 * 16 = 255.
    EXPECT_EQ(table.BucketIndex(17, 35), 49);
    EXPECT_EQ(table.BucketIndex(-1, -1), 255);
    // Resize(7) uses 6 bits, so 3 bits per coordinate.
    table.Resize(7);
    EXPECT_EQ(table.BucketIndex(17, 35), 1 + (3 << 3));
}

TEST(NodeHashTableTest, InsertRefusesNoNodeAndTheSameNodeTwice) {
    NodeHashTable table;
    table.Resize(8);
    // (19, 20) has the same low 4 bits as (3, 4).
    Node a = MakeNode(3, 4), b = MakeNode(3, 4), c = MakeNode(19, 20);  // all in one bucket
    EXPECT_FALSE(table.Insert(nullptr));
    EXPECT_TRUE(table.Insert(&a));
    // The same pointer is refused whether or not it heads the chain. A different node with equal
    // coordinates is accepted.
    EXPECT_FALSE(table.Insert(&a));
    EXPECT_TRUE(table.Insert(&b));
    EXPECT_TRUE(table.Insert(&c));
    EXPECT_FALSE(table.Insert(&a));
    EXPECT_EQ(table.Count(), 3);
    // The newest node heads its bucket's chain.
    EXPECT_EQ(table.BucketHead(table.BucketIndex(3, 4)), &c);
}

TEST(NodeHashTableTest, FindAndUnlinkTakeANodeOutOfTheMiddleOfAChain) {
    NodeHashTable table;
    table.Resize(2);  // 4 buckets: (x & 1) | ((y & 1) << 1)
    // a, b and c fall in bucket 0, and d falls in bucket 1. Each insert goes to the head, so the
    // chain reads c, b, a.
    Node a = MakeNode(0, 0), b = MakeNode(2, 0), c = MakeNode(4, 2), d = MakeNode(1, 0);
    for (Node* n : {&a, &b, &c, &d}) ASSERT_TRUE(table.Insert(n));
    NodeHashTable::Iterator it(table);
    EXPECT_EQ(it.Find(7, 7), nullptr);
    // After a missed Find there is nothing to unlink.
    EXPECT_EQ(it.Unlink(), nullptr);
    EXPECT_EQ(it.Find(2, 0), &b);  // chain c -> b -> a
    EXPECT_EQ(it.Unlink(), &b);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(it.Find(2, 0), nullptr);
    EXPECT_EQ(it.Find(0, 0), &a);
    EXPECT_EQ(it.Find(4, 2), &c);
    EXPECT_EQ(it.Unlink(), &c);
    // Once c is gone, a heads bucket 0.
    EXPECT_EQ(table.BucketHead(0), &a);
    EXPECT_EQ(it.Find(1, 0), &d);
}

TEST(NodeHashTableTest, IteratorVisitsEveryNodeOnceAndUnlinkAndNextEmptiesTheTable) {
    NodeHashTable table;
    table.Resize(4);
    std::vector<Node> nodes;
    // Several of the 12 nodes share coordinates, such as (0,0) for i = 0 and i = 3. The table
    // keeps distinct nodes, not distinct cells.
    for (int32_t i = 0; i < 12; ++i) nodes.push_back(MakeNode(i % 3, i / 5));
    for (Node& n : nodes) ASSERT_TRUE(table.Insert(&n));

    NodeHashTable::Iterator walk(table);
    std::set<Node*> seen;
    for (Node* n = walk.First(); n != nullptr; n = walk.Next()) EXPECT_TRUE(seen.insert(n).second);
    EXPECT_EQ(seen.size(), nodes.size());
    // Next stays null after the end.
    EXPECT_EQ(walk.Next(), nullptr);

    NodeHashTable::Iterator eraser(table);
    std::set<Node*> removed;
    // UnlinkAndNext removes the current node and moves on, until the table is empty.
    eraser.First();
    while (Node* n = eraser.UnlinkAndNext()) EXPECT_TRUE(removed.insert(n).second);
    EXPECT_EQ(removed, seen);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(NodeHashTable::Iterator(table).First(), nullptr);
}

TEST(NodeHashTableTest, ReleaseAllCountsThePoolDownAndEmptiesTheBuckets) {
    NodeFactory pool;
    ASSERT_TRUE(pool.Init(10));
    NodeHashTable table;
    table.Resize(8);
    for (int32_t i = 0; i < 6; ++i) {
        Node* n = pool.NextNode();
        *n = MakeNode(i, i * 16);
        ASSERT_TRUE(table.Insert(n));
    }
    // Seven nodes are handed out, six of them in the table. ReleaseAll steps the pool back once
    // per node in the table, from 7 to 1.
    pool.NextNode();
    table.ReleaseAll(pool);
    EXPECT_EQ(pool.NextFreeIndex(), 1);
    EXPECT_EQ(table.Count(), 0);

    // Never below 0.
    ASSERT_TRUE(pool.Init(2));
    // The pool's free index is 1 and the table holds three nodes that are not the pool's. Stepping
    // back three times stops at 0.
    Node a = MakeNode(1, 1), b = MakeNode(2, 2), c = MakeNode(3, 3);
    for (Node* n : {&a, &b, &c}) table.Insert(n);
    pool.NextNode();
    table.ReleaseAll(pool);
    EXPECT_EQ(pool.NextFreeIndex(), 0);
}

TEST(NodeHashTableTest, CopiesShareTheChainsButKeepTheirOwnBuckets) {
    NodeHashTable table;
    table.Resize(4);
    Node a = MakeNode(1, 1), b = MakeNode(2, 2);
    table.Insert(&a);
    // A copy takes the bits and the count. Inserting into it leaves the original's count
    // unchanged.
    NodeHashTable copy(table);
    EXPECT_EQ(copy.Bits(), 4);
    EXPECT_EQ(copy.Count(), 1);
    copy.Insert(&b);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(table.Count(), 1);

    NodeHashTable assigned;
    assigned = copy;
    EXPECT_EQ(assigned.Bits(), 4);
    EXPECT_EQ(assigned.Count(), 2);
    NodeHashTable& self = assigned;
    // Self-assignment keeps the count and the chains.
    assigned = self;
    EXPECT_EQ(assigned.Count(), 2);
    EXPECT_EQ(NodeHashTable::Iterator(assigned).Find(2, 2), &b);

    // Resetting one table leaves its copy's count unchanged.
    assigned.Reset();
    EXPECT_EQ(assigned.Count(), 0);
    EXPECT_EQ(copy.Count(), 2);
}

}  // namespace
