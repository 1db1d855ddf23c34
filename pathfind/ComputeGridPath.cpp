#include "pathfind/ComputeGridPath.h"

#include <cmath>

#include "core/NumberConversion.h"
#include "pathfind/AStarPlanner.h"
#include "pathfind/GoalReachable.h"

double ComputeGridPath(NumberArray& costMap, NumberArray& result, double weight, double startX, double startY,
                       double goalX, double goalY) {
    AStarPlanner planner;

    PlannerConfig config;
    config.startX = NumberToInt(startX);
    config.startY = NumberToInt(startY);
    config.goalX = NumberToInt(goalX);
    config.goalY = NumberToInt(goalY);
    config.diagonalCost = 1;
    config.diagonalMoves = 0;
    config.poolSize = 0;
    config.openCapacity = 0;
    // A weight that is no number counts as 0.
    config.weight = weight >= 1.0 ? 1.0f : !(weight >= 0.0) ? 0.0f : static_cast<float>(weight);
    config.width = costMap.shape.size0;
    config.height = costMap.shape.size1;
    config.cells = costMap.data;
    // A closed set of one node a bucket: lookups stay O(1) on any grid.
    config.hashBits = NodeHashTable::BitsCovering(config.width, config.height);

    if (!planner.Setup(config)) return 0;
    // A goal that no walk reaches gives what the search would give, without
    // its cost.
    const bool reachable = GoalReachable(planner.CostMap(), config.width, config.height, config.startX,
                                         config.startY, config.goalX, config.goalY);
    if (reachable) {
        planner.Start();
        planner.Search();
    }

    const Node* goal = planner.Goal();
    if (goal == nullptr) {
        result.Dim(0, 0, 0, 0);
        return 0;
    }
    int32_t count = 0;
    for (const Node* n = goal; n != nullptr; n = n->parent) ++count;
    result.Dim(count, 2);
    int32_t row = count;
    for (const Node* n = goal; n != nullptr; n = n->parent) {
        --row;
        *result.At(row, 0) = n->x;
        *result.At(row, 1) = n->y;
    }
    planner.Clear();
    return result.GetBound(0);
}
