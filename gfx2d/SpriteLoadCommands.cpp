/*
 * Loads pictures into sprite slots. Each command checks the slot, empties it, resolves the name in
 * place and then loads, with either the screen's current sprite key or the fixed default key.
 * LoadAnim runs LOADSPRITE on a copy of the name and sets the frame size only when the load left a
 * picture.
 */
#include "gfx2d/SpriteLoadCommands.h"

#include <cstdint>
#include <cstdio>

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/ImageNameResolve.h"
#include "gfx2d/OpenGLRainbows.h"

void LOADSPRITE(StringValue& name, double n) {
    const int32_t slot = CommandInt(n);
    if (!OpenGLRainbows::IsSpriteSlot(slot)) return;
    OpenGLRainbows& screen = *g_screen;
    // Freeing comes before resolving, so a name that fails to resolve still leaves the sprite
    // empty.
    screen.FreeSprite(slot);
    // The message names the file asked for, whatever the failed lookup
    // left in the caller's string.
    const StringValue requested(name);
    if (!ResolveImageNameInPlace(name)) {
        std::printf("LOADSPRITE: failed to open file: %s\n", requested.CStr());
        return;
    }
    screen.LoadSprite(slot, name.CStr(), screen.spriteKey);
}

double LoadSpriteDefaultKey(StringValue& name, double n) {
    const int32_t slot = CommandInt(n);
    if (!OpenGLRainbows::IsSpriteSlot(slot)) return 0.0;
    OpenGLRainbows& screen = *g_screen;
    screen.FreeSprite(slot);
    if (!ResolveImageNameInPlace(name)) return 0.0;
    return screen.LoadSprite(slot, name.CStr(), kDefaultSpriteKey) ? 1.0 : 0.0;
}

void LoadAnim(const StringValue& name, double n, double w, double h) {
    const int32_t slot = CommandInt(n);
    if (!OpenGLRainbows::IsSpriteSlot(slot)) return;
    StringValue copy(name);
    LOADSPRITE(copy, n);
    int32_t width = 0;
    // Only the width is asked for; a width above 0 is taken as the sign that a picture loaded.
    g_screen->GetSpriteSize(slot, &width, nullptr);
    if (width > 0) g_screen->SetAnimFrameSize(slot, CommandInt(w), CommandInt(h));
}
