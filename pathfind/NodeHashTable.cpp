/*
 * Keeps a power-of-two array of chain heads indexed by the low bits of x and y, and links nodes
 * through their own next fields, so inserting needs no storage. The Iterator keeps the address of
 * the pointer leading to its current node, which lets it splice a node out without walking the
 * chain again.
 */
#include "pathfind/NodeHashTable.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <new>

// One zeroed bucket with 0 bits, so Insert and Find work before any Resize.
NodeHashTable::NodeHashTable() : buckets_(new Node*[1]()), bits_(0) {}

NodeHashTable::NodeHashTable(const NodeHashTable& other) { CopyFrom(other); }

NodeHashTable& NodeHashTable::operator=(const NodeHashTable& other) {
    if (&other != this) {
        FreeBuckets();
        CopyFrom(other);
    }
    return *this;
}

NodeHashTable::~NodeHashTable() { FreeBuckets(); }

void NodeHashTable::CopyFrom(const NodeHashTable& other) {
    const int32_t count = other.BucketCount();
    // When other's buckets are freed, the copy has none either and BucketCount stays 0.
    Node** copy = count > 0 ? new Node*[static_cast<size_t>(count)] : nullptr;
    std::copy(other.buckets_, other.buckets_ + count, copy);
    delete[] buckets_;
    buckets_ = copy;
    bits_ = other.bits_;
}

int32_t NodeHashTable::UsableBits(int32_t bits) {
    uint32_t used = static_cast<uint32_t>(bits);
    if (used > 24) used = 24;
    // Taken as unsigned, a negative count also becomes 24; then the low bit is cleared: 13 gives
    // 12, 25 gives 24.
    return static_cast<int32_t>(used & ~1u);
}

int32_t NodeHashTable::Resize(int32_t bits) {
    const int32_t used = UsableBits(bits);
    Node** fresh = new (std::nothrow) Node*[size_t{1} << used]();
    if (fresh == nullptr) {
        // The old buckets stay in use, emptied like new ones.
        Reset();
        return bits_;
    }
    delete[] buckets_;
    buckets_ = fresh;
    bits_ = used;
    return bits_;
}

int32_t NodeHashTable::BitsCovering(int32_t width, int32_t height) {
    const int64_t side = std::max<int64_t>(width, height);
    int32_t half = 0;
    while (half < 12 && (int64_t{1} << half) < side) ++half;
    return 2 * half;
}

bool NodeHashTable::Insert(Node* node) {
    if (node == nullptr || buckets_ == nullptr) return false;
    Node*& head = buckets_[BucketIndex(node->x, node->y)];
    // Only the node's identity is checked, so a second node of the same cell is accepted and, as
    // the newer head, is the one Find reaches first.
    for (Node* n = head; n != nullptr; n = n->next)
        if (n == node) return false;
    node->next = head;
    head = node;
    return true;
}

int32_t NodeHashTable::Count() const {
    int32_t count = 0;
    const int32_t buckets = BucketCount();
    for (int32_t b = 0; b < buckets; ++b)
        for (Node* n = buckets_[b]; n != nullptr; n = n->next) ++count;
    return count;
}

void NodeHashTable::ReleaseAll(NodeFactory& factory) {
    for (int32_t held = Count(); held > 0; --held) factory.ReleaseOne();
    Reset();
}

void NodeHashTable::Reset() {
    if (buckets_ != nullptr) std::memset(buckets_, 0, sizeof(Node*) * static_cast<size_t>(BucketCount()));
}

void NodeHashTable::FreeBuckets() {
    delete[] buckets_;
    buckets_ = nullptr;
}

Node* NodeHashTable::Iterator::Unlink() {
    if (current == nullptr) return nullptr;
    *link = current->next;
    return current;
}

Node* NodeHashTable::Iterator::HeadFrom(int32_t bucketIndex) {
    const int32_t buckets = table->BucketCount();
    for (bucket = bucketIndex; bucket < buckets; ++bucket) {
        if (table->buckets_[bucket] != nullptr) {
            link = &table->buckets_[bucket];
            current = *link;
            return current;
        }
    }
    bucket = buckets;
    current = nullptr;
    link = nullptr;
    return nullptr;
}

Node* NodeHashTable::Iterator::First() { return HeadFrom(0); }

Node* NodeHashTable::Iterator::Next() {
    if (current == nullptr) return nullptr;
    if (current->next != nullptr) {
        link = &current->next;
        current = *link;
        return current;
    }
    return HeadFrom(bucket + 1);
}

Node* NodeHashTable::Iterator::UnlinkAndNext() {
    Node* removed = current;
    if (removed == nullptr) return nullptr;
    *link = removed->next;
    // At a chain's end the walk moves on to the next non-empty bucket, or ends with current and
    // link none.
    if (*link != nullptr)
        current = *link;  // the slot that held the removed node now holds its follower
    else
        HeadFrom(bucket + 1);
    return removed;
}
