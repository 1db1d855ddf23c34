// Whether any 4-connected walk leads from the start cell to the goal cell of
// a planner's cost map (-1.0 = blocked; the start cell itself may be
// blocked, as the planner leaves it all the same).
//
// The path-finding command asks this before it searches: a search for a goal
// that cannot be reached visits every reachable cell, and when distance
// outweighs cost it re-opens cells again and again, so that such a search
// grows with the square of the reachable area. The answer of the search
// itself (no goal) is the same.
#pragma once

#include <cstdint>

// True also when the work storage (one byte and one index per cell) cannot
// be had: the caller then searches as usual.
bool GoalReachable(const float* costMap, int32_t width, int32_t height, int32_t startX, int32_t startY,
                   int32_t goalX, int32_t goalY);
