/*
 * Takes a typed line over a still copy of the screen. InputTextLine grabs the screen into a
 * background slot, then redraws that slot with the text each round until a line feed, and finally
 * frees the slot. RequestFileName and InputNumber are both built on it.
 */
#include "input_sound/TextEntry.h"

#include "core/Engine.h"
#include "core/Services.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/OpenGLRainbows.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/NumberToInt.h"

namespace {

// The background slot that holds the frozen screen.
constexpr int kFrozenScreen = 3;
// Idle rounds after which the cursor flips.
constexpr int kCursorIdleRounds = 20;

constexpr int kLineFeed = 10;
constexpr int kBackspace = 8;

}  // namespace

void InputTextLine(StringValue& text, double x, double y) {
    g_screen->GrabBackground(kFrozenScreen);
    g_screen->DrawBackground(kFrozenScreen);
    g_screen->PrintText(g_currentFont, text.CStr(), static_cast<float>(x), static_cast<float>(y));
    ShowFrame();

    // The loop redraws at whole-number positions, while the first frame printed at the exact x and
    // y.
    const double column = NumberToInt(x);
    const double row = NumberToInt(y);
    bool cursorOn = false;
    int idleRounds = 0;
    for (;;) {
        int ch = g_input->ReadTypedChar();
        if (ch == kLineFeed) break;
        if (ch == kBackspace) {
            // Backspace on an empty line does nothing.
            if (text.Length() > 0) text.Truncate(static_cast<int>(text.Length()) - 1);
        } else if (ch != 0) {
            const char typed[2] = {static_cast<char>(ch), '\0'};
            text += typed;
        } else if (++idleRounds > kCursorIdleRounds) {
            idleRounds = 0;
            cursorOn = !cursorOn;
        }
        g_screen->DrawBackground(kFrozenScreen);
        StringValue shown = text;
        if (cursorOn) shown += "_";
        PrintText(shown, column, row);
        ShowFrame();
    }
    g_screen->FreeBackground(kFrozenScreen);
}

StringValue RequestFileName() {
    StringValue name("File:");
    InputTextLine(name, 0, 100);
    return name;
}

double InputNumber(double x, double y) {
    StringValue text;
    InputTextLine(text, x, y);
    return text.ToNumber();
}
