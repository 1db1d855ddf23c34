// An independent check of grid paths: the cost of each cell as the planner
// normalises it, a plain Dijkstra search over the same grid (4-neighbour
// steps, entering a cell costs that cell) and a validity check of a path.
#pragma once

#include <cstdint>
#include <functional>
#include <cstdlib>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace gridcheck {

struct Cell {
    int32_t x;
    int32_t y;
    bool operator==(const Cell&) const = default;
};

struct Grid {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<double> costs;  // cell (x, y) at x + y * width

    double At(int32_t x, int32_t y) const { return costs[static_cast<size_t>(y * width + x)]; }
    bool Passable(int32_t x, int32_t y) const { return At(x, y) > 0; }
    double Largest() const {
        double largest = 0;
        for (double c : costs)
            if (c > largest) largest = c;
        return largest;
    }
    // What entering the cell costs: its value over the largest, plus 1.
    float StepCost(int32_t x, int32_t y) const {
        return static_cast<float>(At(x, y)) / static_cast<float>(Largest()) + 1.0f;
    }
};

// The cheapest cost from start to goal, or -1 when the goal cannot be
// reached. The start cell itself may be blocked.
inline double CheapestCost(const Grid& grid, Cell start, Cell goal) {
    const int32_t n = grid.width * grid.height;
    std::vector<double> best(static_cast<size_t>(n), -1);
    using Entry = std::pair<double, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    best[static_cast<size_t>(start.y * grid.width + start.x)] = 0;
    queue.push({0, start.y * grid.width + start.x});
    const int32_t dx[4] = {1, -1, 0, 0};
    const int32_t dy[4] = {0, 0, 1, -1};
    while (!queue.empty()) {
        auto [cost, index] = queue.top();
        queue.pop();
        if (cost > best[static_cast<size_t>(index)]) continue;
        const int32_t x = index % grid.width, y = index / grid.width;
        if (x == goal.x && y == goal.y) return cost;
        for (int d = 0; d < 4; ++d) {
            const int32_t nx = x + dx[d], ny = y + dy[d];
            if (nx < 0 || ny < 0 || nx >= grid.width || ny >= grid.height || !grid.Passable(nx, ny)) continue;
            const double next = cost + grid.StepCost(nx, ny);
            double& known = best[static_cast<size_t>(ny * grid.width + nx)];
            if (known < 0 || next < known) {
                known = next;
                queue.push({next, ny * grid.width + nx});
            }
        }
    }
    return -1;
}

// Empty when the path runs from start to goal through distinct passable
// cells (the start excepted) in 4-neighbour steps; else what is wrong.
inline std::string PathFault(const Grid& grid, const std::vector<Cell>& path, Cell start, Cell goal) {
    if (path.size() < 2) return "fewer than two cells";
    if (!(path.front() == start)) return "does not begin at the start";
    if (!(path.back() == goal)) return "does not end at the goal";
    std::vector<bool> seen(static_cast<size_t>(grid.width * grid.height), false);
    for (size_t i = 0; i < path.size(); ++i) {
        const Cell c = path[i];
        if (c.x < 0 || c.y < 0 || c.x >= grid.width || c.y >= grid.height) return "leaves the grid";
        if (seen[static_cast<size_t>(c.y * grid.width + c.x)]) return "visits a cell twice";
        seen[static_cast<size_t>(c.y * grid.width + c.x)] = true;
        if (i == 0) continue;
        if (!grid.Passable(c.x, c.y)) return "enters a blocked cell";
        const int32_t step = std::abs(c.x - path[i - 1].x) + std::abs(c.y - path[i - 1].y);
        if (step != 1) return "moves other than to a 4-neighbour";
    }
    return "";
}

// The cells of a path as "(x,y)(x,y)...", for failure messages.
inline std::string PathText(const std::vector<Cell>& path) {
    std::string s;
    for (Cell c : path) s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return s;
}

// The cost of a path, summed from the start as the planner sums it.
inline float PathCost(const Grid& grid, const std::vector<Cell>& path) {
    float cost = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) cost = cost + grid.StepCost(path[i].x, path[i].y);
    return cost;
}

}  // namespace gridcheck
