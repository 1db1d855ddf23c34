// The reachability check the path-finding command makes before it searches.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "GridCheck.h"
#include "pathfind/GoalReachable.h"

namespace {

// The random test below marks passable cells with 2.0.
constexpr float B = -1.0f;  // blocked

TEST(GoalReachableTest, FollowsFourConnectedWalksOverPassableCells) {
    // In "no wrap", (3,1) and (0,2) sit next to each other in storage at indices 7 and 8. A walk
    // that stepped by index alone would reach the goal through them. In "blocked start is left",
    // the start cell is blocked but its neighbours are not, so the goal is still reached.
    const struct {
        const char* name;
        int32_t width;
        std::vector<float> map;
        int32_t sx, sy, gx, gy;
        bool reachable;
    } cases[] = {
        {"open line", 3, {1, 1, 1}, 0, 0, 2, 0, true},
        {"goal blocked", 3, {1, 1, B}, 0, 0, 2, 0, false},
        {"wall between", 3, {1, B, 1}, 0, 0, 2, 0, false},
        {"blocked start is left", 3, {B, 1, 1}, 0, 0, 2, 0, true},
        {"diagonal gap only", 2, {1, B, B, 1}, 0, 0, 1, 1, false},
        {"around a wall", 3, {1, B, 1, 1, B, 1, 1, 1, 1}, 0, 0, 2, 0, true},
        {"enclosed goal", 3, {1, 1, 1, 1, B, B, 1, B, 1}, 0, 0, 2, 2, false},
        {"no wrap from a row end to the next row", 4, {1, 1, 1, 1, B, B, B, 1, 1, B, 1, 1}, 3, 0, 0, 2, false},
        {"goal on the last column", 4, {1, 1, 1, B, B, B, 1, 1}, 0, 0, 3, 1, true},
    };
    for (const auto& c : cases) {
        // The height is the cell count divided by the width.
        const int32_t height = static_cast<int32_t>(c.map.size()) / c.width;
        EXPECT_EQ(GoalReachable(c.map.data(), c.width, height, c.sx, c.sy, c.gx, c.gy), c.reachable) << c.name;
    }
}

TEST(GoalReachableTest, AgreesWithAPlainDijkstraSearch) {
    std::mt19937 random(99);
    for (int round = 0; round < 500; ++round) {
        gridcheck::Grid grid;
        grid.width = 1 + static_cast<int32_t>(random() % 9);
        grid.height = 1 + static_cast<int32_t>(random() % 9);
        // Two copies of the same grid: 0 and 1 for the reference search, and -1 and 2 for the
        // checked function, with about 40 percent of cells blocked.
        std::vector<float> map;
        for (int32_t i = 0; i < grid.width * grid.height; ++i) {
            const bool blocked = random() % 100 < 40;
            grid.costs.push_back(blocked ? 0 : 1);
            map.push_back(blocked ? B : 2.0f);
        }
        const gridcheck::Cell start{static_cast<int32_t>(random() % grid.width),
                                    static_cast<int32_t>(random() % grid.height)};
        const gridcheck::Cell goal{static_cast<int32_t>(random() % grid.width),
                                   static_cast<int32_t>(random() % grid.height)};
        // Rounds with equal start and goal are skipped.
        if (start == goal) continue;
        // The goal must count as reachable exactly when the reference search finds some cost.
        EXPECT_EQ(GoalReachable(map.data(), grid.width, grid.height, start.x, start.y, goal.x, goal.y),
                  gridcheck::CheapestCost(grid, start, goal) >= 0)
            << "round " << round;
    }
}

}  // namespace
