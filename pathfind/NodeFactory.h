// NodeFactory: the planner's pool of pre-allocated search nodes.
//
// Nodes are handed out in array order and never given back one by one: the
// planner only counts the next free index down again.
#pragma once

#include <cstdint>

#include "pathfind/Node.h"

class NodeFactory {
public:
    NodeFactory() = default;
    NodeFactory(const NodeFactory&) = delete;
    NodeFactory& operator=(const NodeFactory&) = delete;
    virtual ~NodeFactory();

    // count 0 (or below) returns false and changes nothing. Otherwise the
    // old nodes go, the next free index becomes 0 and count fresh nodes are
    // allocated; false (and an empty pool) when they cannot be had.
    bool Init(int32_t count);

    // The node at the next free index, which then goes up by one; none when
    // every node is handed out.
    Node* NextNode() { return nextFree_ < count_ ? nodes_[nextFree_++] : nullptr; }
    // The next free index goes down by one, not below 0.
    void ReleaseOne() {
        if (nextFree_ > 0) --nextFree_;
    }

    int32_t Count() const { return count_; }
    int32_t NextFreeIndex() const { return nextFree_; }
    int32_t FreeCount() const { return count_ - nextFree_; }
    Node* At(int32_t i) const { return nodes_[i]; }

private:
    void DeleteNodes();

    int32_t count_ = 0;
    Node** nodes_ = nullptr;
    int32_t nextFree_ = 0;
    // One allocation backs all nodes; nodes_ points into it in order.
    Node* block_ = nullptr;
};
