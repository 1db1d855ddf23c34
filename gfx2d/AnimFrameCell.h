// Where the animation frames of a sprite lie in its picture.
//
// The frames are cells of frame width x frame height, numbered row by row
// across the sprite's visible width: frames per row = visible width / frame
// width (integer division); frame k lies at column k mod frames per row and
// row k / frames per row (both truncating toward zero), i.e. at source
// (column x frame width, row x frame height).
//
// A sprite whose visible width holds no whole frame (a frame wider than the
// picture, or a slot emptied after its frame size was set) has no frames.
#pragma once

#include <cstdint>

struct SpriteInfo;

struct AnimFrameCell {
    int64_t column;
    int64_t row;
    int64_t sourceX;  // column x frame width
    int64_t sourceY;  // row x frame height
};

// The cell of frame k by the sprite's frame width; false when the frame
// width is 0 or no whole frame fits in a row. The frame height is not
// consulted.
bool LocateAnimFrame(const SpriteInfo& info, int32_t frame, AnimFrameCell* cell);
