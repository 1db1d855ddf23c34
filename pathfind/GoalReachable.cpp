/*
 * Answers with a depth-first flood from the start over 4-connected passable cells, using a seen
 * flag per cell and an explicit stack of cell indices, and stops as soon as the goal comes off the
 * stack.
 */
#include "pathfind/GoalReachable.h"

#include <cstddef>
#include <memory>
#include <new>

bool GoalReachable(const float* costMap, int32_t width, int32_t height, int32_t startX, int32_t startY,
                   int32_t goalX, int32_t goalY) {
    const int64_t cells = int64_t{width} * height;
    const int64_t goal = int64_t{goalY} * width + goalX;
    if (costMap[goal] == -1.0f) return false;
    // The trailing () zero-initialises the flags, so no cell starts as seen.
    std::unique_ptr<uint8_t[]> seen(new (std::nothrow) uint8_t[static_cast<size_t>(cells)]());
    std::unique_ptr<int32_t[]> pending(new (std::nothrow) int32_t[static_cast<size_t>(cells)]);
    if (!seen || !pending) return true;

    // Every cell enters the pending stack at most once.
    int64_t count = 0;
    auto reach = [&](int32_t cell) {
        if (seen[static_cast<size_t>(cell)] || costMap[cell] == -1.0f) return;
        seen[static_cast<size_t>(cell)] = 1;
        pending[count++] = cell;
    };
    const int32_t start = startY * width + startX;
    seen[static_cast<size_t>(start)] = 1;
    pending[count++] = start;
    while (count > 0) {
        const int32_t cell = pending[--count];
        if (cell == goal) return true;
        // Row and column come back from the index: on a 10-wide grid, cell 23 gives y 2 and x 3.
        // The bounds checks below keep a step from wrapping across a row edge.
        const int32_t y = cell / width;
        const int32_t x = cell - y * width;
        if (y > 0) reach(cell - width);
        if (x + 1 < width) reach(cell + 1);
        if (x > 0) reach(cell - 1);
        if (y + 1 < height) reach(cell + width);
    }
    return false;
}
