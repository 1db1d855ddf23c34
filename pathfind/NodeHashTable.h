// NodeHashTable: the planner's closed set, a hash table of nodes keyed by
// cell coordinates.
//
// It holds 2^bits chain heads; a chain is linked through the nodes' next
// fields and a node is in at most one chain. Copies share the chains: they
// copy only the bucket heads.
#pragma once

#include <cstdint>

#include "pathfind/Node.h"
#include "pathfind/NodeFactory.h"

class NodeHashTable {
public:
    // Walks and edits the chains of one table.
    struct Iterator {
        const NodeHashTable* table;
        int32_t bucket = 0;
        Node* current = nullptr;
        Node** link = nullptr;  // the pointer that points at current

        explicit Iterator(const NodeHashTable& owner) : table(&owner) {}

        // Positions on the node of cell (x, y); none when the table has no
        // such node.
        Node* Find(int32_t x, int32_t y) {
            current = nullptr;
            link = nullptr;
            if (table->buckets_ == nullptr) return nullptr;
            bucket = table->BucketIndex(x, y);
            link = &table->buckets_[bucket];
            for (current = *link; current != nullptr; current = *link) {
                if (current->x == x && current->y == y) return current;
                link = &current->next;
            }
            return nullptr;
        }
        // Takes the current node out of its chain (it stays current).
        Node* Unlink();
        // The head of the first non-empty bucket.
        Node* First();
        // The node after the current one, in its chain or in the next
        // non-empty bucket.
        Node* Next();
        // Takes the current node out and moves on to the node that followed
        // it; returns the node taken out.
        Node* UnlinkAndNext();

    private:
        Node* HeadFrom(int32_t bucketIndex);
    };

    NodeHashTable();
    NodeHashTable(const NodeHashTable& other);
    NodeHashTable& operator=(const NodeHashTable& other);
    virtual ~NodeHashTable();

    // A zeroed array of 2^UsableBits(bits) buckets replaces the old one
    // (the chains are not carried over). Returns the bit count used.
    int32_t Resize(int32_t bits);
    // Bits above 24 (taken as unsigned) become 24, odd bits the even value
    // below them.
    static int32_t UsableBits(int32_t bits);
    // The smallest even bit count (at most 24) whose buckets give every
    // cell of a width x height grid a bucket of its own (chains of one node
    // on grids up to 4096 a side).
    static int32_t BitsCovering(int32_t width, int32_t height);
    int32_t BucketIndex(int32_t x, int32_t y) const {
        const int32_t k = (bits_ & 0xFF) / 2;
        const uint32_t m = (uint32_t{1} << k) - 1;
        return static_cast<int32_t>((static_cast<uint32_t>(x) & m) | ((static_cast<uint32_t>(y) & m) << k));
    }
    // The node becomes the head of its bucket's chain; false for no node or
    // when this very node is already in that chain.
    bool Insert(Node* node);
    int32_t Count() const;
    // Counts the factory's next free index down once per node held, then
    // empties every bucket.
    void ReleaseAll(NodeFactory& factory);
    void Reset();
    void FreeBuckets();
    void CopyFrom(const NodeHashTable& other);

    int32_t Bits() const { return bits_; }
    // 0 once the bucket array is freed.
    int32_t BucketCount() const { return buckets_ == nullptr ? 0 : int32_t{1} << (bits_ & 0xFF); }
    Node* BucketHead(int32_t bucket) const { return buckets_[bucket]; }

private:
    Node** buckets_ = nullptr;
    int32_t bits_ = 0;
};
