// The path-finding command: its result array and count, the cases that give
// 0, hostile arguments, and every path checked against a plain Dijkstra
// search over the same grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "GridCheck.h"
#include "core/NumberArray.h"
#include "pathfind/ComputeGridPath.h"

namespace {

using gridcheck::Cell;
using gridcheck::PathText;
using gridcheck::Grid;

// Dimensions the map as width by height and copies each cost so that element (x, y) of the map
// holds the grid's cell (x, y).
void FillMap(NumberArray& map, const Grid& grid) {
    map.Dim(grid.width, grid.height);
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x) *map.At(x, y) = grid.At(x, y);
}

// Reads the result as one row per path cell, with x in column 0 and y in column 1. The row count
// comes from shape.size0, and each value is truncated to an integer.
std::vector<Cell> Rows(NumberArray& result) {
    std::vector<Cell> path;
    for (int32_t r = 0; r < result.shape.size0; ++r)
        path.push_back(Cell{static_cast<int32_t>(*result.At(r, 0)), static_cast<int32_t>(*result.At(r, 1))});
    return path;
}

// A result array holding 7 values, to see whether it was touched.
void MarkUntouched(NumberArray& result) {
    // A one-dimensional shape of 7 with the values 100 to 106. A path result has two columns, so
    // this shape and these values show whether the command resized or wrote the array.
    result.Dim(7);
    for (int i = 0; i < 7; ++i) *result.At(i) = 100 + i;
}

// True only when the array is still one-dimensional with 7 elements and each element i still holds
// 100 + i.
bool IsUntouched(NumberArray& result) {
    if (result.shape.size0 != 7 || result.shape.size1 != 0) return false;
    for (int i = 0; i < 7; ++i)
        if (*result.At(i) != 100 + i) return false;
    return true;
}

TEST(ComputeGridPathTest, AThreeByOneLineGivesItsThreeCells) {
    NumberArray map, result;
    // A 3 x 1 map of cost 1, searched with weight 0 from (0,0) to (2,0). The count 3 includes both
    // the start and the goal cell, and the result takes one row per cell.
    map.Dim(3, 1);
    for (int x = 0; x < 3; ++x) *map.At(x, 0) = 1;
    EXPECT_EQ(ComputeGridPath(map, result, 0, 0, 0, 2, 0), 3);
    EXPECT_EQ(result.shape.size0, 3);
    EXPECT_EQ(result.shape.size1, 2);
    EXPECT_EQ(PathText(Rows(result)), "(0,0)(1,0)(2,0)");
}

// Cell (x, y) is element (x, y) of the map: x + y * width in its storage.
TEST(ComputeGridPathTest, ReadsTheMapColumnsAsXAndRowsAsY) {
    // The zeros at (1,0) and (3,1) are blocked. The only way from (0,0) to (3,0) goes down to row
    // 1, along it to (2,1) and back up, which is 6 cells. A transposed reading of the map would
    // give another path.
    const Grid grid{4, 2, {1, 0, 1, 1,
                           1, 1, 1, 0}};
    NumberArray map, result;
    FillMap(map, grid);
    EXPECT_EQ(ComputeGridPath(map, result, 0, 0, 0, 3, 0), 6);
    EXPECT_EQ(PathText(Rows(result)), "(0,0)(0,1)(1,1)(2,1)(2,0)(3,0)");
}

TEST(ComputeGridPathTest, InvalidRequestsGiveZeroAndLeaveTheResultAlone) {
    const Grid ones{3, 3, std::vector<double>(9, 1.0)};
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Coordinates are truncated to cells before they are checked. For example, (1.9, 0.2) and
    // (1.1, 0.7) both become cell (1, 0), so start equals goal. Every case here must return 0 and
    // leave the result's shape and values as they were.
    const struct {
        const char* name;
        double sx, sy, gx, gy;
    } cases[] = {
        {"start equals goal", 1, 1, 1, 1},
        {"start equals goal after truncation", 1.9, 0.2, 1.1, 0.7},
        {"start outside", -1, 0, 2, 2},
        {"goal outside", 0, 0, 3, 0},
        {"huge coordinates", 1e12, 0, 2, 2},
        {"minus huge coordinates", 0, 0, -1e300, 2},
        {"infinite coordinate", inf, 0, 2, 2},
        {"NaN start counts as cell 0 = goal", nan, nan, 0, 0},
    };
    // Each case gets a fresh map and a freshly marked result, so no case sees what an earlier one
    // left.
    for (const auto& c : cases) {
        NumberArray map, result;
        FillMap(map, ones);
        MarkUntouched(result);
        EXPECT_EQ(ComputeGridPath(map, result, 0, c.sx, c.sy, c.gx, c.gy), 0) << c.name;
        EXPECT_TRUE(IsUntouched(result)) << c.name;
    }
}

TEST(ComputeGridPathTest, MapsWithoutTwoDimensionsOrPassableCellsGiveZero) {
    struct Case {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*make)(NumberArray&);
    };
    // No map here is a two-dimensional grid with a cell above 0. "All blocked" holds 0 and -1 to
    // -8, and NaN fails any comparison with 0. Each case must return 0 and leave the result
    // untouched.
    const Case cases[] = {
        {"never dimensioned", [](NumberArray&) {}},
        {"one dimension", [](NumberArray& m) { m.Dim(9); for (int i = 0; i < 9; ++i) *m.At(i) = 1; }},
        {"negative second size", [](NumberArray& m) { m.Dim(3, -3); m.data[0] = 1; m.data[2] = 1; }},
        {"dimensioned empty", [](NumberArray& m) { m.Dim(0); }},
        {"all blocked", [](NumberArray& m) { m.Dim(3, 3); for (int i = 0; i < 9; ++i) m.data[i] = -i; }},
        {"NaN costs", [](NumberArray& m) { m.Dim(3, 3); for (int i = 0; i < 9; ++i) m.data[i] = std::nan(""); }},
    };
    for (const Case& c : cases) {
        NumberArray map, result;
        c.make(map);
        MarkUntouched(result);
        EXPECT_EQ(ComputeGridPath(map, result, 0, 0, 0, 2, 0), 0) << c.name;
        EXPECT_TRUE(IsUntouched(result)) << c.name;
    }
}

// In "blockedGoal" the goal (2,2) costs 0. In "walledOff" both neighbours of (2,2), (2,1) and
// (1,2), cost -2.
TEST(ComputeGridPathTest, AnUnreachableGoalEmptiesTheResult) {
    const Grid blockedGoal{3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 0}};
    const Grid walledOff{3, 3, {1, 1, 1, 1, 1, -2, 1, -2, 1}};
    for (const Grid* grid : {&blockedGoal, &walledOff}) {
        NumberArray map, result;
        FillMap(map, *grid);
        MarkUntouched(result);
        // Unlike the invalid requests above, a valid request with an unreachable goal still
        // returns 0. It also clears the result to no rows, no columns and no dimensions.
        EXPECT_EQ(ComputeGridPath(map, result, 0.5, 0, 0, 2, 2), 0);
        EXPECT_EQ(result.shape.size0, 0);
        EXPECT_EQ(result.shape.size1, 0);
        EXPECT_EQ(result.shape.dimensionCount, 0);
    }
}

// Costs are normalised into (1, 2], so a detour over cheap cells wins only
// when it is shorter than twice the straight way over dear ones: on this grid
// cost ordering takes the 7 steps below the dear row, distance ordering the
// 5 straight ones.
const Grid kSplitGrid{6, 2, {1, 1000, 1000, 1000, 1000, 1,
                             1, 1,    1,    1,    1,    1}};

// On kSplitGrid, 1000 normalises to 2 and 1 normalises to 1.001. Weight 0 takes the 7 cheap steps
// (8 cells, about 7.007 in cost). Weight 1 takes the 5 straight steps (6 cells, about 9.001 in
// cost).
TEST(ComputeGridPathTest, WeightsBeyondZeroToOneActAsTheNearestEnd) {
    NumberArray map, cheapest, direct;
    FillMap(map, kSplitGrid);
    ASSERT_EQ(ComputeGridPath(map, cheapest, 0, 0, 0, 5, 0), 8);
    ASSERT_EQ(ComputeGridPath(map, direct, 1, 0, 0, 5, 0), 6);
    const struct {
        double weight;
        NumberArray* same;
    } cases[] = {{-1, &cheapest}, {-1e300, &cheapest}, {std::nan(""), &cheapest}, {5, &direct}, {1e300, &direct}};
    for (const auto& c : cases) {
        NumberArray result;
        // The count is ignored here; only the rows are compared.
        ComputeGridPath(map, result, c.weight, 0, 0, 5, 0);
        EXPECT_EQ(PathText(Rows(result)), PathText(Rows(*c.same))) << c.weight;
    }
}

TEST(ComputeGridPathTest, NeverStepsDiagonally) {
    // From (0,0) to (4,4) takes 8 four-neighbour steps, so 9 cells for every weight. PathFault
    // rejects any diagonal step.
    const Grid ones{5, 5, std::vector<double>(25, 1.0)};
    NumberArray map, result;
    FillMap(map, ones);
    for (double weight : {0.0, 0.5, 1.0}) {
        ASSERT_EQ(ComputeGridPath(map, result, weight, 0, 0, 4, 4), 9) << weight;
        EXPECT_EQ(gridcheck::PathFault(ones, Rows(result), {0, 0}, {4, 4}), "") << weight;
    }
}

TEST(ComputeGridPathTest, TheMapItselfMayTakeTheResult) {
    NumberArray map;
    FillMap(map, kSplitGrid);
    // The same array is passed as both map and result. The command must still find the straight
    // weight-1 path of 6 cells, which Rows then reads back from the map.
    EXPECT_EQ(ComputeGridPath(map, map, 1, 0, 0, 5, 0), 6);
    EXPECT_EQ(PathText(Rows(map)), "(0,0)(1,0)(2,0)(3,0)(4,0)(5,0)");
}

// Only the first width x height numbers of a map with more dimensions count.
TEST(ComputeGridPathTest, AMapWithMoreDimensionsUsesItsFirstLayer) {
    NumberArray map, result;
    // A 3 x 2 x 2 map whose first layer costs 1 everywhere and whose second layer is all blocked.
    // A path of 4 cells to (2,1) shows that only the first layer is read.
    map.Dim(3, 2, 2);
    for (int x = 0; x < 3; ++x) {
        *map.At(x, 0, 0) = 1;
        *map.At(x, 1, 0) = 1;
        *map.At(x, 0, 1) = 0;
        *map.At(x, 1, 1) = 0;
    }
    EXPECT_EQ(ComputeGridPath(map, result, 0, 0, 0, 2, 1), 4);
}

// Random grids with costs 1 to 8 (8 always present, so every normalised cost
// and every sum is exact) and blocked cells: a path exists exactly when the
// reference search reaches the goal, it is always a valid 4-neighbour path,
// and with weight 0 it costs exactly the optimum.
TEST(ComputeGridPathTest, AgreesWithAPlainDijkstraSearch) {
    // A fixed seed, so a failing round repeats with the same grid.
    std::mt19937 random(2024);
    int found = 0, unreachable = 0;
    for (int round = 0; round < 600; ++round) {
        Grid grid;
        grid.width = 1 + static_cast<int32_t>(random() % 12);
        grid.height = 1 + static_cast<int32_t>(random() % 10);
        // Between 0 and 44 percent of the cells are blocked.
        const uint32_t blockedShare = random() % 45;
        // Blocked cells get 0, -1 or -2, and the others get 1 to 8.
        for (int32_t i = 0; i < grid.width * grid.height; ++i)
            grid.costs.push_back(random() % 100 < blockedShare ? -static_cast<double>(random() % 3)
                                                               : 1 + static_cast<double>(random() % 8));
        // Forcing one cell to 8 makes 8 the largest cost in every round. It may overwrite a
        // blocked cell.
        grid.costs[random() % grid.costs.size()] = 8;
        const Cell start{static_cast<int32_t>(random() % grid.width), static_cast<int32_t>(random() % grid.height)};
        const Cell goal{static_cast<int32_t>(random() % grid.width), static_cast<int32_t>(random() % grid.height)};
        // Equal start and goal give 0 by the invalid-request rules, so such rounds are skipped.
        if (start == goal) continue;
        NumberArray map;
        FillMap(map, grid);
        const double optimum = gridcheck::CheapestCost(grid, start, goal);
        for (double weight : {0.0, 0.2, 0.5, 0.8, 1.0}) {
            NumberArray result;
            // The reference search returns -1 when the goal is unreachable.
            const double n = ComputeGridPath(map, result, weight, start.x, start.y, goal.x, goal.y);
            const std::string where = "round " + std::to_string(round) + " weight " + std::to_string(weight);
            if (optimum < 0) {
                EXPECT_EQ(n, 0) << where;
                EXPECT_EQ(result.shape.size0, 0) << where;
                ++unreachable;
                continue;
            }
            ++found;
            const std::vector<Cell> path = Rows(result);
            // The returned count must equal the number of result rows.
            ASSERT_EQ(n, static_cast<double>(path.size())) << where;
            ASSERT_EQ(gridcheck::PathFault(grid, path, start, goal), "") << where;
            // The path cost is summed in float, in the same order as the planner sums it, so the
            // exact comparison below holds.
            const float cost = gridcheck::PathCost(grid, path);
            // No weight may beat the optimum, and weight 0 must match it exactly.
            EXPECT_GE(cost, optimum) << where;
            if (weight == 0.0) {
                EXPECT_EQ(cost, optimum) << where;
            }
        }
    }
    // These lower bounds keep the test from passing with almost no reachable or almost no
    // unreachable rounds. There are at most 3000 checks in all.
    EXPECT_GT(found, 1000);
    EXPECT_GT(unreachable, 100);
}

}  // namespace
