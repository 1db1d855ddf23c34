// The board's button lines: one bit each in the word "/dev/GPIO" delivers.
#pragma once

#include <cstdint>

namespace platform {

enum : uint32_t {
    kLineUp = 1u << 0,
    kLineUpLeft = 1u << 1,
    kLineLeft = 1u << 2,
    kLineDownLeft = 1u << 3,
    kLineDown = 1u << 4,
    kLineDownRight = 1u << 5,
    kLineRight = 1u << 6,
    kLineUpRight = 1u << 7,
    kLineStart = 1u << 8,
    kLineSelect = 1u << 9,
    kLineL = 1u << 10,
    kLineR = 1u << 11,
    kLineA = 1u << 12,
    kLineB = 1u << 13,
    kLineX = 1u << 14,
    kLineY = 1u << 15,
    kLineVolUp = 1u << 16,
    kLineVolDown = 1u << 17,
    kLineStickPress = 1u << 18,
    // Both volume keys: the exit combination.
    kLineExitCombination = kLineVolUp | kLineVolDown,
};

}  // namespace platform
