// The language's grid path-finding command.
#pragma once

#include "core/NumberArray.h"

// Finds a 4-connected path through the cost grid costMap (width = its size
// in dimension 0, height = its size in dimension 1; cell (x, y) is element
// (x, y); a value of 0 or below blocks the cell) from the start to the goal
// cell, weighing path cost (weight 0 or below: a cheapest path) against
// distance to the goal (weight 1 or more).
// Found: result is dimensioned (N, 2), row r holding x and y of the r-th
// cell from the start, and the result is N. Unreachable goal: result is
// dimensioned empty and the result is 0. Start or goal outside the grid,
// start equal to goal, a map without two dimensions or without a passable
// cell: 0, result untouched.
double ComputeGridPath(NumberArray& costMap, NumberArray& result, double weight, double startX, double startY,
                       double goalX, double goalY);
