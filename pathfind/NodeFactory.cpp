/*
 * Builds the pool as one block of nodes plus an array of pointers into it in block order, so
 * NextNode hands out consecutive nodes.
 */
#include "pathfind/NodeFactory.h"

#include <cstddef>
#include <new>

NodeFactory::~NodeFactory() { DeleteNodes(); }

void NodeFactory::DeleteNodes() {
    delete[] nodes_;
    delete[] block_;
    nodes_ = nullptr;
    block_ = nullptr;
    count_ = 0;
}

bool NodeFactory::Init(int32_t count) {
    if (count <= 0) return false;
    // The old pool goes before the new allocation, so a failure leaves count 0 and NextNode
    // returns none.
    DeleteNodes();
    nextFree_ = 0;
    Node** nodes = new (std::nothrow) Node*[static_cast<size_t>(count)];
    if (nodes == nullptr) return false;
    Node* block = new (std::nothrow) Node[static_cast<size_t>(count)];
    if (block == nullptr) {
        delete[] nodes;
        return false;
    }
    for (int32_t i = 0; i < count; ++i) nodes[i] = &block[i];
    nodes_ = nodes;
    block_ = block;
    count_ = count;
    return true;
}
