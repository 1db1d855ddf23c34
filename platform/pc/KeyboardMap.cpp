/*
 * Binds SDL key symbols to button lines in one fixed table. KeyboardMap exposes the whole table
 * and LinesForKey finds a key's lines. Several keys can give the same line (Z and A both give A);
 * InputBoard ORs the lines of all held keys.
 */
#include "platform/pc/KeyboardMap.h"

#include <SDL/SDL_keysym.h>

#include "platform/pc/ButtonLines.h"

namespace platform {
namespace {

constexpr KeyBinding kMap[] = {
    {SDLK_UP, kLineUp},
    {SDLK_DOWN, kLineDown},
    {SDLK_LEFT, kLineLeft},
    {SDLK_RIGHT, kLineRight},
    {SDLK_KP7, kLineUpLeft},
    {SDLK_KP9, kLineUpRight},
    {SDLK_KP1, kLineDownLeft},
    {SDLK_KP3, kLineDownRight},
    {SDLK_z, kLineA},
    {SDLK_a, kLineA},
    {SDLK_x, kLineB},
    {SDLK_d, kLineB},
    {SDLK_s, kLineX},
    {SDLK_LCTRL, kLineX},
    {SDLK_w, kLineY},
    {SDLK_RETURN, kLineStart},
    {SDLK_TAB, kLineSelect},
    {SDLK_LSHIFT, kLineL},
    {SDLK_RSHIFT, kLineR},
    {SDLK_PAGEUP, kLineVolUp},
    {SDLK_PAGEDOWN, kLineVolDown},
    {SDLK_SPACE, kLineStickPress},
    {SDLK_ESCAPE, kLineExitCombination},
};

}  // namespace

const KeyBinding* KeyboardMap(size_t* count) {
    *count = sizeof kMap / sizeof kMap[0];
    return kMap;
}

uint32_t LinesForKey(int key) {
    // Each key appears once in kMap, so the first match is the only one.
    for (const KeyBinding& b : kMap)
        if (b.key == key) return b.lines;
    return 0;
}

}  // namespace platform
