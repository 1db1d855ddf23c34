// AStarPlanner: weighted A* over a 4- or 8-connected grid.
//
// The priority of a node is f = g + weight * (h - g) with h the Manhattan
// distance to the goal: weight 0 orders by path cost alone (a cheapest
// path), weight 1 by distance alone.
#pragma once

#include "pathfind/Planner.h"

class AStarPlanner : public Planner {
public:
    // Planner::Start, then the start node goes onto the open list (when
    // Setup gave a cost map and the pool and the list have room).
    void Start() override;
    // Expands nodes until the goal comes off the open list or the list is
    // empty; always true.
    bool Search() override;

private:
    // Inserts node by its f, keeping f descending from front to back; nodes
    // of equal f go in front of those already there. False when full.
    bool InsertOpen(Node* node);
    // The logical index of node on the open list; the list's size when it
    // is not there.
    uint32_t OpenIndexOf(const Node* node) const;
};
