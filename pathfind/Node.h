// Node: one search node of the grid planner.
//
// Nodes come uninitialised from the NodeFactory; the planner sets every
// field before reading it.
#pragma once

#include <cstdint>

struct Node {
    Node* parent;  // the node this one was reached from; none for the start
    int32_t x;     // cell column
    int32_t y;     // cell row
    float f;       // priority; smaller is better
    float g;       // cost from the start
    Node* next;    // next node in the same NodeHashTable chain
};
