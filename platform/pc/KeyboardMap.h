// The window's keyboard in place of the button pad.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct KeyBinding {
    int key;        // SDL 1.2 key symbol
    uint32_t lines; // button lines it holds
};

// Arrows = stick (keypad 7/9/1/3 the diagonals), Z or A = A, X or D = B,
// S or left Ctrl = X, W = Y, Return = START, Tab = SELECT, left/right
// Shift = L/R, Page Up/Page Down = VOL+/VOL-, Space = stick press, Escape =
// VOL+ and VOL- together (the exit combination).
const KeyBinding* KeyboardMap(size_t* count);
// The lines a key holds; 0 for keys without a binding.
uint32_t LinesForKey(int key);

}  // namespace platform
