// Planner: the base of a grid path planner.
//
// Setup validates a PlannerConfig and turns the caller's costs into the
// planner's own cost map: blocked cells -1.0, passable costs normalised to
// value / largest + 1.0, in (1, 2]. The planner owns the node pool, the open
// list (sorted by f, largest at the front; the next node comes off the back)
// and the closed set, and keeps the goal node once a search has found it.
// Beside the open list it keeps, per cell, the open node of that cell (or
// none), so that a search never scans the list to find a cell's node.
#pragma once

#include <cstdint>

#include "pathfind/FixedDeque.h"
#include "pathfind/Node.h"
#include "pathfind/NodeFactory.h"
#include "pathfind/NodeHashTable.h"
#include "pathfind/PlannerConfig.h"

class Planner {
public:
    Planner() = default;
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;
    virtual ~Planner();

    // False, with nothing changed, for a start or goal outside the grid, a
    // start equal to the goal, a grid of more than 2^31 - 1 cells, no cells,
    // or a negative pool size or open capacity. False also (and no cost map
    // left) when no cell is passable or the storage cannot be had.
    // Storage: 4 + 8 bytes a cell (cost map, open node per cell) besides
    // the pool, the open list and the closed set's buckets.
    bool Setup(const PlannerConfig& config);
    // Goal none, finished 0, search count 0.
    virtual void Start();
    // Runs a search to its end; true when it ran.
    virtual bool Search() = 0;
    // Gives every open and closed node back to the pool and empties both
    // lists; finished 1, goal none.
    virtual void Clear();

    // g of the goal node; -1.0 without one.
    float GoalCost() const;
    // Nodes from the goal back to the start; 0 without goal.
    int32_t PathLength() const;
    int32_t OpenCount() const { return static_cast<int32_t>(openList_.Size()); }
    int32_t ClosedCount() const { return closedSet_.Count(); }
    // Frees the cost map and the open nodes per cell; zeroes the config
    // copy, the search count and the goal.
    void FreeCostMap();

    bool Finished() const { return finished_ != 0; }
    const Node* Goal() const { return goal_; }
    int32_t SearchCount() const { return searchCount_; }
    const PlannerConfig& Config() const { return config_; }
    const float* CostMap() const { return costMap_; }
    const NodeFactory& Pool() const { return pool_; }

protected:
    // The cell index of a node: y * width + x.
    int64_t CellOf(const Node* node) const { return int64_t{node->y} * config_.width + node->x; }

    uint8_t finished_ = 1;
    NodeFactory pool_;
    PlannerConfig config_;
    float* costMap_ = nullptr;
    int32_t searchCount_ = 0;
    FixedDeque<Node*> openList_;
    Node** openByCell_ = nullptr;  // width * height entries, none or the cell's node on the open list
    NodeHashTable closedSet_;
    Node* goal_ = nullptr;
};
