// The search order of the planner and of the path-finding command, ties
// included, against the literal reference planner (ReferencePlanner.h):
// every path cell, every cost, every refused request and every unreachable
// goal must come out the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "GridCheck.h"
#include "ReferencePlanner.h"
#include "core/NumberArray.h"
#include "pathfind/AStarPlanner.h"
#include "pathfind/ComputeGridPath.h"

namespace {

using gridcheck::Cell;

std::string Text(const std::vector<Cell>& path) {
    std::string s;
    for (Cell c : path) s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return s;
}

std::string Describe(const reference::Request& r) {
    return "start " + Text({r.start}) + " goal " + Text({r.goal}) + " weight " + std::to_string(r.weight) +
           (r.diagonalMoves ? (r.diagonalCost ? " diagonal" : " diagonal at straight cost") : "") + " pool " +
           std::to_string(r.poolSize) + " open " + std::to_string(r.openCapacity);
}

// The path-finding command on the request (4-connected, default pool and
// open list): its result array must hold the reference path, be left alone
// when the reference refuses the request and be emptied without goal.
void ExpectCommandMatches(const reference::Request& r, const std::string& where) {
    const reference::Outcome expected = reference::Plan(r);
    NumberArray map, result;
    map.Dim(r.width, r.height);
    for (int32_t i = 0; i < r.width * r.height; ++i) map.data[i] = r.cells[static_cast<size_t>(i)];
    result.Dim(3);
    const double n = ComputeGridPath(map, result, r.weight, r.start.x, r.start.y, r.goal.x, r.goal.y);
    ASSERT_EQ(n, static_cast<double>(expected.path.size())) << where;
    if (!expected.setUp) {
        EXPECT_EQ(result.shape.size0, 3) << where;
        return;
    }
    std::vector<Cell> path;
    for (int32_t row = 0; row < result.shape.size0; ++row)
        path.push_back({static_cast<int32_t>(*result.At(row, 0)), static_cast<int32_t>(*result.At(row, 1))});
    EXPECT_EQ(Text(path), Text(expected.path)) << where;
}

// The planner itself on the request, any neighbourhood, pool and open list.
void ExpectPlannerMatches(const reference::Request& r, const std::string& where) {
    const reference::Outcome expected = reference::Plan(r);
    PlannerConfig config;
    config.startX = r.start.x;
    config.startY = r.start.y;
    config.goalX = r.goal.x;
    config.goalY = r.goal.y;
    config.diagonalCost = r.diagonalCost ? 1 : 0;
    config.diagonalMoves = r.diagonalMoves ? 1 : 0;
    config.poolSize = r.poolSize;
    config.openCapacity = r.openCapacity;
    config.hashBits = 8;
    config.weight = r.weight;
    config.width = r.width;
    config.height = r.height;
    config.cells = r.cells.data();
    AStarPlanner planner;
    ASSERT_EQ(planner.Setup(config), expected.setUp) << where;
    if (!expected.setUp) return;
    planner.Start();
    planner.Search();
    std::vector<Cell> path;
    for (const Node* n = planner.Goal(); n != nullptr; n = n->parent) path.insert(path.begin(), {n->x, n->y});
    EXPECT_EQ(Text(path), Text(expected.path)) << where;
    EXPECT_EQ(planner.GoalCost(), expected.cost) << where;
}

struct TieGrid {
    const char* name;
    int32_t width;
    int32_t height;
    std::function<double(int32_t x, int32_t y)> cost;
};

// Grids on which many nodes share one priority: uniform costs, two or three
// cost values in patterns, walls with gaps and symmetric detours.
const TieGrid kTieGrids[] = {
    {"uniform 6 x 6", 6, 6, [](int32_t, int32_t) { return 1.0; }},
    {"uniform 9 x 2", 9, 2, [](int32_t, int32_t) { return 3.0; }},
    {"checkerboard of 1 and 2", 7, 5, [](int32_t x, int32_t y) { return (x + y) % 2 ? 1.0 : 2.0; }},
    {"columns of 1 and 2", 8, 4, [](int32_t x, int32_t) { return x % 2 ? 1.0 : 2.0; }},
    {"diagonal bands of 1 and 3", 6, 6, [](int32_t x, int32_t y) { return (x + y) / 2 % 2 ? 1.0 : 3.0; }},
    {"one dear cell in the middle", 5, 5, [](int32_t x, int32_t y) { return x == 2 && y == 2 ? 9.0 : 1.0; }},
    {"blocked centre, equal detours", 5, 3, [](int32_t x, int32_t y) { return x == 2 && y == 1 ? 0.0 : 1.0; }},
    {"walls with gaps at alternate ends", 9, 5,
     [](int32_t x, int32_t y) { return x % 2 == 1 && (x / 2 % 2 == 0 ? y != 4 : y != 0) ? 0.0 : 1.0; }},
    {"ring wall with four gates", 7, 7,
     [](int32_t x, int32_t y) {
         const bool ring = (x == 1 || x == 5 || y == 1 || y == 5) && x >= 1 && x <= 5 && y >= 1 && y <= 5;
         const bool gate = (x == 3 || y == 3);
         return ring && !gate ? -1.0 : 1.0;
     }},
    {"costs 1, 1, 2 in rows", 6, 5, [](int32_t, int32_t y) { return y % 3 == 2 ? 2.0 : 1.0; }},
};

TEST(SearchOrderTest, PathsOnGridsFullOfTiesMatchTheReferencePlanner) {
    for (const TieGrid& grid : kTieGrids) {
        reference::Request r;
        r.width = grid.width;
        r.height = grid.height;
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x) r.cells.push_back(grid.cost(x, y));
        const int32_t w = grid.width - 1, h = grid.height - 1;
        const std::pair<Cell, Cell> ends[] = {
            {{0, 0}, {w, h}}, {{w, h}, {0, 0}}, {{w, 0}, {0, h}}, {{0, h}, {w, 0}}, {{w / 2, h / 2}, {0, 0}},
            {{0, h / 2}, {w, h / 2}},
        };
        for (const auto& [start, goal] : ends) {
            for (float weight : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                r.start = start;
                r.goal = goal;
                r.weight = weight;
                r.diagonalMoves = false;
                ExpectCommandMatches(r, std::string(grid.name) + ", " + Describe(r));
                r.diagonalMoves = true;
                for (bool diagonalCost : {false, true}) {
                    r.diagonalCost = diagonalCost;
                    ExpectPlannerMatches(r, std::string(grid.name) + ", " + Describe(r));
                }
                r.diagonalCost = true;
            }
        }
    }
}

// Random small grids of few cost values (so that priorities tie often) with
// blocked cells, random ends (equal ends and blocked or walled-off goals
// included) and weights across the range.
TEST(SearchOrderTest, RandomGridsOfFewCostValuesMatchTheReferencePlanner) {
    std::mt19937 random(77);
    int found = 0, unreachable = 0, refused = 0;
    for (int round = 0; round < 2500; ++round) {
        reference::Request r;
        r.width = 1 + static_cast<int32_t>(random() % 12);
        r.height = 1 + static_cast<int32_t>(random() % 10);
        const uint32_t values = 1 + random() % 3;
        const uint32_t blockedShare = random() % 40;
        for (int32_t i = 0; i < r.width * r.height; ++i)
            r.cells.push_back(random() % 100 < blockedShare ? 0.0 : 1.0 + static_cast<double>(random() % values));
        r.start = {static_cast<int32_t>(random() % r.width), static_cast<int32_t>(random() % r.height)};
        r.goal = {static_cast<int32_t>(random() % r.width), static_cast<int32_t>(random() % r.height)};
        r.weight = static_cast<float>(random() % 5) / 4.0f;
        const reference::Outcome outcome = reference::Plan(r);
        if (!outcome.setUp) ++refused;
        else if (outcome.path.empty()) ++unreachable;
        else ++found;
        ExpectCommandMatches(r, "round " + std::to_string(round) + ", " + Describe(r));
        r.diagonalMoves = round % 2 == 0;
        ExpectPlannerMatches(r, "round " + std::to_string(round) + ", " + Describe(r));
    }
    EXPECT_GT(found, 600);
    EXPECT_GT(unreachable, 100);
    EXPECT_GT(refused, 50);
}

// Pools and open lists smaller than the grid leave cells out; which ones,
// and so the path, must not change either.
TEST(SearchOrderTest, SmallPoolsAndOpenListsMatchTheReferencePlanner) {
    reference::Request r;
    r.width = 8;
    r.height = 6;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) r.cells.push_back(x == 4 && y > 0 ? 0.0 : 1.0 + (x * y) % 3);
    r.start = {0, 3};
    r.goal = {7, 3};
    const std::pair<int32_t, int32_t> sizes[] = {{1, 0}, {3, 0}, {12, 0}, {30, 0}, {0, 1},
                                                 {0, 2}, {0, 4}, {20, 3}, {48, 48}};
    for (const auto& [pool, open] : sizes) {
        for (float weight : {0.0f, 0.5f, 1.0f}) {
            r.poolSize = pool;
            r.openCapacity = open;
            r.weight = weight;
            ExpectPlannerMatches(r, Describe(r));
        }
    }
}

}  // namespace
