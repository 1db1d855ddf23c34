// PlannerConfig: what a caller asks of a grid planner.
#pragma once

#include <cstdint>

struct PlannerConfig {
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t goalX = 0;
    int32_t goalY = 0;
    uint8_t diagonalCost = 0;   // 1: a diagonal step costs 1.4142137 times the cell cost
    uint8_t diagonalMoves = 0;  // 1: the four diagonal neighbours are expanded too
    int32_t poolSize = 0;       // nodes in the pool; 0 means width * height
    int32_t openCapacity = 0;   // capacity of the open list; 0 means width * height
    int32_t hashBits = 0;       // bucket bits of the closed set
    float weight = 0.0f;        // blend between path cost (0) and distance (1)
    int32_t width = 0;
    int32_t height = 0;
    const double* cells = nullptr;  // width * height costs, cell (x, y) at x + y * width
};
