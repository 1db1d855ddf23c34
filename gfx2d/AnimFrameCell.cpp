/*
 * Finds the grid cell of one animation frame from the sprite's frame width and visible width.
 */
#include "gfx2d/AnimFrameCell.h"

#include "gfx2d/OpenGLRainbows.h"

// 64-bit values keep column x frame width from overflowing. For example, a visible width of 100
// and a frame width of 32 give 3 frames per row, so frame 7 lies at column 1, row 2, source x 32.
bool LocateAnimFrame(const SpriteInfo& info, int32_t frame, AnimFrameCell* cell) {
    const int64_t frameWidth = info.frameWidth;
    if (frameWidth == 0) return false;
    const int64_t perRow = info.visibleWidth / frameWidth;
    if (perRow == 0) return false;
    const int64_t k = frame;
    cell->column = k % perRow;
    cell->row = k / perRow;
    cell->sourceX = cell->column * frameWidth;
    cell->sourceY = cell->row * info.frameHeight;
    return true;
}
