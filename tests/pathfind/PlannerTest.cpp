// The A* planner: configuration checks, the cost map, the search order
// (ties, re-opened nodes, diagonal steps) and its limits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pathfind/AStarPlanner.h"
#include "GridCheck.h"

namespace {

using gridcheck::Cell;
using gridcheck::PathText;

// Builds a config for a grid stored row by row, with height derived as cells.size() / width (12
// cells at width 4 give height 3), diagonal steps priced by the factor and hashBits 8. Fields not
// set here keep PlannerConfig's defaults. The config points into cells, so the vector must outlive
// every use of the config.
PlannerConfig ConfigFor(const std::vector<double>& cells, int32_t width, Cell start, Cell goal, float weight = 0.0f) {
    PlannerConfig config;
    config.startX = start.x;
    config.startY = start.y;
    config.goalX = goal.x;
    config.goalY = goal.y;
    config.diagonalCost = 1;
    config.hashBits = 8;
    config.weight = weight;
    config.width = width;
    config.height = static_cast<int32_t>(cells.size()) / width;
    config.cells = cells.data();
    return config;
}

// Walks the parent links back from the goal node and inserts each cell at the front, so the path
// begins at the start cell; with no goal the result is empty.
std::vector<Cell> PathOf(const Planner& planner) {
    std::vector<Cell> path;
    for (const Node* n = planner.Goal(); n != nullptr; n = n->parent) path.insert(path.begin(), Cell{n->x, n->y});
    return path;
}

// A refused setup returns an empty path at once and leaves goalCost untouched; otherwise one full
// search runs and must both return true and report itself finished.
std::vector<Cell> Solve(const PlannerConfig& config, float* goalCost = nullptr) {
    AStarPlanner planner;
    if (!planner.Setup(config)) return {};
    planner.Start();
    EXPECT_TRUE(planner.Search());
    EXPECT_TRUE(planner.Finished());
    if (goalCost != nullptr) *goalCost = planner.GoalCost();
    return PathOf(planner);
}

TEST(PlannerTest, SetupRefusesBadConfigurations) {
    const std::vector<double> ones(12, 1.0);  // 4 x 3
    const std::vector<double> blocked = {0, -1, 0, -5, 0, 0, 0, 0, 0, 0, 0, -0.0};
    const std::vector<double> tiny(12, 1e-60);  // no float above 0
    struct Case {
        const char* name;
        PlannerConfig config;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto change) {
        // Each case begins from the valid 4 x 3 config and changes one field, so that field alone
        // must cause the refusal.
        PlannerConfig c = ConfigFor(ones, 4, {0, 0}, {3, 2});
        change(c);
        cases.push_back({name, c});
    };
    add("start equals goal", [](PlannerConfig& c) { c.goalX = 0, c.goalY = 0; });
    add("start x below 0", [](PlannerConfig& c) { c.startX = -1; });
    add("start x at width", [](PlannerConfig& c) { c.startX = 4; });
    add("start y below 0", [](PlannerConfig& c) { c.startY = -1; });
    add("start y at height", [](PlannerConfig& c) { c.startY = 3; });
    add("goal x below 0", [](PlannerConfig& c) { c.goalX = -1; });
    add("goal x at width", [](PlannerConfig& c) { c.goalX = 4; });
    add("goal y below 0", [](PlannerConfig& c) { c.goalY = INT32_MIN; });
    add("goal y at height", [](PlannerConfig& c) { c.goalY = 3; });
    add("height 0", [](PlannerConfig& c) { c.height = 0; });
    add("negative height", [](PlannerConfig& c) { c.height = -3; });
    add("no cells", [](PlannerConfig& c) { c.cells = nullptr; });
    add("every cell blocked", [&](PlannerConfig& c) { c.cells = blocked.data(); });
    add("costs too small for a float", [&](PlannerConfig& c) { c.cells = tiny.data(); });
    add("negative pool size", [](PlannerConfig& c) { c.poolSize = -1; });
    add("negative open capacity", [](PlannerConfig& c) { c.openCapacity = INT32_MIN; });
    // The cell count would overflow 32 bits; the 12 cells given must not be
    // read beyond.
    add("cell count beyond 2^31 - 1", [](PlannerConfig& c) { c.width = 65536, c.height = 65536; });
    // 2 * 2^30 = 2^31 = 2147483648, one more than INT32_MAX, so the smallest product that fails to
    // fit int32_t must be refused too.
    add("cell count just beyond 2^31 - 1", [](PlannerConfig& c) { c.width = 2, c.height = 1 << 30; });
    // A refused planner must still be usable: no cost map, nothing opened, a search that returns
    // true at once and no goal.
    for (const Case& c : cases) {
        AStarPlanner planner;
        EXPECT_FALSE(planner.Setup(c.config)) << c.name;
        EXPECT_EQ(planner.CostMap(), nullptr) << c.name;
        planner.Start();  // without a cost map nothing is opened
        EXPECT_EQ(planner.OpenCount(), 0) << c.name;
        EXPECT_TRUE(planner.Search()) << c.name;
        EXPECT_EQ(planner.Goal(), nullptr) << c.name;
    }
}

TEST(PlannerTest, ARefusedSetupLeavesTheLastGoodOneInPlace) {
    const std::vector<double> ones(12, 1.0);
    AStarPlanner planner;
    ASSERT_TRUE(planner.Setup(ConfigFor(ones, 4, {0, 0}, {3, 2}, 0.5f)));
    const float* map = planner.CostMap();
    // Start equals goal, so this setup is refused; the map pointer, the goal and the clamped
    // weight of the first setup must survive it.
    EXPECT_FALSE(planner.Setup(ConfigFor(ones, 4, {1, 1}, {1, 1})));
    EXPECT_EQ(planner.CostMap(), map);
    EXPECT_EQ(planner.Config().goalX, 3);
    EXPECT_EQ(planner.Config().weight, 0.5f);
    planner.Start();
    planner.Search();
    // On the uniform 4 x 3 grid from (0,0) to (3,2) the path takes 3 + 2 = 5 steps, so it has 6
    // cells counting the start.
    EXPECT_EQ(planner.PathLength(), 6);
}

TEST(PlannerTest, CostsAreNormalisedToOneAboveTheirShareOfTheLargest) {
    const std::vector<double> cells = {2, 4, 0, -1, std::nan(""), 1};
    AStarPlanner planner;
    ASSERT_TRUE(planner.Setup(ConfigFor(cells, 3, {0, 0}, {2, 1})));
    // Each positive cost c becomes c / largest + 1. Here largest is 4, so 2 gives 1.5, 4 gives 2.0
    // and 1 gives 1.25. Zero, negatives and NaN are stored as -1, the blocked mark.
    const float expected[] = {1.5f, 2.0f, -1.0f, -1.0f, -1.0f, 1.25f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(planner.CostMap()[i], expected[i]) << i;

    // A cost beyond the float range counts as the largest float.
    const std::vector<double> huge = {1e300, 3, 1, FLT_MAX};
    ASSERT_TRUE(planner.Setup(ConfigFor(huge, 2, {0, 0}, {1, 1})));
    EXPECT_EQ(planner.CostMap()[0], 2.0f);
    // With FLT_MAX as the largest, 1e300 and FLT_MAX both give 2.0. Meanwhile 3 / FLT_MAX is about
    // 8.8e-38, far below float precision at 1, so 3 becomes exactly 1.0f.
    EXPECT_EQ(planner.CostMap()[1], 1.0f);
    EXPECT_EQ(planner.CostMap()[3], 2.0f);
}

TEST(PlannerTest, WeightIsClampedToZeroToOne) {
    const std::vector<double> ones(4, 1.0);
    const struct {
        float given;
        float used;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {5.0f, 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        AStarPlanner planner;
        ASSERT_TRUE(planner.Setup(ConfigFor(ones, 2, {0, 0}, {1, 1}, c.given)));
        EXPECT_EQ(planner.Config().weight, c.used) << c.given;
    }
}

// Exact paths, traced by hand through the open-list order: of two nodes of
// equal f the one inserted earlier is expanded first.
TEST(PlannerTest, PathsFollowTheOpenListOrder) {
    // The cost is the goal's g: the normalised costs of the entered cells summed, without the
    // start's own cost. Uniform cost 1 normalises to 2, so 2 steps give 4 and the 6-step detour
    // gives 12. In the re-open case the largest cost is 8, and the entered cells 2, 8, 5, 8, 5, 2,
    // 6 give 1.25 + 2 + 1.625 + 2 + 1.625 + 1.25 + 1.75 = 11.5. A blocked start is still left, and
    // its cost is never paid.
    const struct {
        const char* name;
        int32_t width;
        std::vector<double> cells;
        Cell start, goal;
        float weight;
        const char* path;
        float cost;
    } cases[] = {
        {"equal f, weight 0", 2, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0.0f, "(0,0)(1,0)(1,1)", 4.0f},
        {"equal f, weight 1", 2, {1, 1, 1, 1}, {0, 0}, {1, 1}, 1.0f, "(0,0)(1,0)(1,1)", 4.0f},
        {"3 x 1 line", 3, {1, 1, 1}, {0, 0}, {2, 0}, 0.0f, "(0,0)(1,0)(2,0)", 4.0f},
        {"around a wall", 3, {1, 0, 1, 1, 0, 1, 1, 1, 1}, {0, 0}, {2, 0}, 0.0f,
         "(0,0)(0,1)(0,2)(1,2)(2,2)(2,1)(2,0)", 12.0f},
        // Distance first walks into the expensive cell (1, 1) from (2, 1);
        // (1, 0) reaches it later more cheaply, re-opens it and the path
        // goes through (1, 0).
        {"closed node re-opened", 4, {0, 2, 1, 7, 5, 8, 6, 0, 8, 0, 0, 0, 5, 2, 6, 3}, {2, 0}, {2, 3}, 1.0f,
         "(2,0)(1,0)(1,1)(0,1)(0,2)(0,3)(1,3)(2,3)", 11.5f},
        {"blocked start is left", 2, {0, 1, 1, 1}, {0, 0}, {1, 1}, 0.0f, "(0,0)(1,0)(1,1)", 4.0f},
    };
    // On the 2 x 2 cases (1,0) and (0,1) tie at both weights; the expected path runs through
    // (1,0), so that node must be taken before (0,1).
    for (const auto& c : cases) {
        float cost = 0;
        const std::vector<Cell> path = Solve(ConfigFor(c.cells, c.width, c.start, c.goal, c.weight), &cost);
        EXPECT_EQ(PathText(path), c.path) << c.name;
        EXPECT_EQ(cost, c.cost) << c.name;
    }
}

TEST(PlannerTest, ABlockedOrWalledOffGoalEndsTheSearchWithoutGoal) {
    const struct {
        const char* name;
        std::vector<double> cells;
        int32_t reachable;
    } cases[] = {
        {"goal blocked", {1, 1, 1, 1, 1, 1, 1, 1, 0}, 8},
        {"goal walled off", {1, 1, 1, 1, 1, 0, 1, 0, 1}, 6},
    };
    for (const auto& c : cases) {
        AStarPlanner planner;
        ASSERT_TRUE(planner.Setup(ConfigFor(c.cells, 3, {0, 0}, {2, 2})));
        planner.Start();
        EXPECT_TRUE(planner.Search());
        EXPECT_TRUE(planner.Finished()) << c.name;
        EXPECT_EQ(planner.Goal(), nullptr) << c.name;
        EXPECT_EQ(planner.GoalCost(), -1.0f) << c.name;
        EXPECT_EQ(planner.PathLength(), 0) << c.name;
        EXPECT_EQ(planner.OpenCount(), 0) << c.name;
        // Every cell reachable from the start ends closed. That is 8 when only the goal is
        // blocked, and 9 - 3 = 6 when (2,1) and (1,2) wall it off, since the goal and both walls
        // stay out.
        EXPECT_EQ(planner.ClosedCount(), c.reachable) << c.name;
    }
}

TEST(PlannerTest, DiagonalMovesCostTheFactorOnlyWithTheDiagonalCostFlag) {
    const std::vector<double> ones(9, 1.0);
    PlannerConfig config = ConfigFor(ones, 3, {0, 0}, {2, 2});
    config.diagonalMoves = 1;
    float cost = 0;
    // All cells normalise to 2; priced at straight cost, each of the two diagonal steps costs 2,
    // giving 4.
    config.diagonalCost = 0;
    EXPECT_EQ(PathText(Solve(config, &cost)), "(0,0)(1,1)(2,2)");
    EXPECT_EQ(cost, 4.0f);
    config.diagonalCost = 1;
    EXPECT_EQ(PathText(Solve(config, &cost)), "(0,0)(1,1)(2,2)");
    // With the factor, each diagonal step costs 1.41421366f * 2, and the total is compared exactly
    // as the float sum of the two steps.
    const float step = 1.41421366f * 2.0f;
    EXPECT_EQ(cost, step + step);
    // Without diagonals the path needs 4 straight steps, entering 4 cells at 2 each: 5 cells and
    // cost 8.
    config.diagonalMoves = 0;
    EXPECT_EQ(Solve(config, &cost).size(), 5u);
    EXPECT_EQ(cost, 8.0f);
}

TEST(PlannerTest, ClearGivesEveryNodeBackAndTheSearchRepeats) {
    const std::vector<double> cells = {1, 3, 1, 0, 2, 1, 0, 1, 5, 1, 1, 1, 1, 4, 0, 1};
    AStarPlanner planner;
    ASSERT_TRUE(planner.Setup(ConfigFor(cells, 4, {0, 0}, {3, 3}, 0.3f)));
    planner.Start();
    planner.Search();
    const std::vector<Cell> first = PathOf(planner);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(planner.SearchCount(), 1);
    // Every node taken from the pool is either open or closed, so the pool's next free index
    // equals their sum.
    EXPECT_EQ(planner.Pool().NextFreeIndex(), planner.OpenCount() + planner.ClosedCount());
    // Clear must hand every node back and drop the goal; a second Start and Search on the same
    // setup must then give the same path.
    planner.Clear();
    EXPECT_EQ(planner.Pool().NextFreeIndex(), 0);
    EXPECT_EQ(planner.Goal(), nullptr);
    EXPECT_EQ(planner.OpenCount() + planner.ClosedCount(), 0);

    planner.Start();
    planner.Search();
    EXPECT_EQ(PathText(PathOf(planner)), PathText(first));

    // Set up again on the same planner: as good as a new one.
    ASSERT_TRUE(planner.Setup(ConfigFor(cells, 4, {3, 3}, {0, 0}, 0.3f)));
    planner.Start();
    planner.Search();
    // A second Setup on a used planner must leave no trace of the earlier search: its path equals
    // that of a new planner on the same reversed request.
    AStarPlanner fresh;
    ASSERT_TRUE(fresh.Setup(ConfigFor(cells, 4, {3, 3}, {0, 0}, 0.3f)));
    fresh.Start();
    fresh.Search();
    EXPECT_EQ(PathText(PathOf(planner)), PathText(PathOf(fresh)));
}

// Pools and open lists smaller than the grid: cells that find no node or no
// room are left out, and the search still ends.
TEST(PlannerTest, SmallPoolsAndOpenListsLimitTheSearchSafely) {
    // Column 4 is blocked from y = 1 to y = 6, so any way from (0,3) to (7,3) goes round through
    // row 0 or row 7.
    std::vector<double> cells(64, 1.0);  // 8 x 8
    for (int32_t y = 1; y < 7; ++y) cells[static_cast<size_t>(y * 8 + 4)] = 0;
    const struct {
        int32_t pool;
        int32_t open;
    } cases[] = {{1, 0}, {2, 0}, {5, 0}, {20, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 2}, {64, 64}, {100, 1}};
    for (const auto& c : cases) {
        PlannerConfig config = ConfigFor(cells, 8, {0, 3}, {7, 3}, 0.5f);
        config.poolSize = c.pool;
        config.openCapacity = c.open;
        AStarPlanner planner;
        ASSERT_TRUE(planner.Setup(config));
        planner.Start();
        EXPECT_TRUE(planner.Search());
        // The pool index must never pass the pool's size, however many cells were left out.
        EXPECT_LE(planner.Pool().NextFreeIndex(), planner.Pool().Count());
        const std::vector<Cell> path = PathOf(planner);
        // No path is accepted here; a path that is found despite the limits must still be a valid
        // one between the two ends.
        if (!path.empty()) {
            gridcheck::Grid grid{8, 8, cells};
            EXPECT_EQ(gridcheck::PathFault(grid, path, {0, 3}, {7, 3}), "") << c.pool << " " << c.open;
        }
        planner.Clear();
        // Clear after a cut-short search must still leave a valid pool index.
        EXPECT_GE(planner.Pool().NextFreeIndex(), 0);
    }
}

}  // namespace
