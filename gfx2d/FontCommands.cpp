/*
 * Holds the process-wide current font number and sends the font and text commands to g_screen.
 * SetFont only changes the number. The other commands skip the screen work when there is no
 * screen, and LoadFont still changes the current font in that case.
 */
#include "gfx2d/FontCommands.h"

#include "core/NumberConvert.h"
#include "core/Services.h"
#include "files/PathResolver.h"
#include "gfx2d/OpenGLRainbows.h"

int32_t g_currentFont = 0;

namespace {

// Room for a resolved name: 1023 characters and the terminator.
constexpr uint32_t kResolvedNameBufferSize = 1024;

// Truncates toward zero and then clamps to 0 ... kFontSlotCount - 1. For example, 40.7 becomes 40
// and then the top slot, and -3.9 becomes -3 and then 0.
int32_t ClampFontNumber(double n) {
    const int32_t f = TruncateToInt32(n);
    if (f >= kFontSlotCount - 1) return kFontSlotCount - 1;
    if (f <= 0) return 0;
    return f;
}

}  // namespace

void SetFont(double n) { g_currentFont = ClampFontNumber(n); }

void LoadFont(StringValue& name, double n) {
    g_currentFont = ClampFontNumber(n);
    if (!g_screen) return;
    // The resolver reads the name from this buffer and writes the resolved name back into the same
    // buffer, so the buffer must hold kResolvedNameBufferSize bytes.
    char* buffer = name.GetBuffer(kResolvedNameBufferSize);
    const int resolved = g_generalResolver != nullptr &&
                         g_generalResolver->Resolve(buffer, buffer, kResolvedNameBufferSize) != 0;
    // The buffer was written directly, so the string's length is recounted here whether or not the
    // name resolved.
    name.RecountLength();
    // The built-in font is used when there is no resolver, when the name does not resolve, or when
    // the screen fails to load the picture.
    if (resolved && g_screen->LoadFont(g_currentFont, name.CStr())) return;
    g_screen->LoadBuiltinFont(g_currentFont);
}

void GetFontSize(double& width, double& height) {
    // Starting at zero means a missing screen reports a 0 x 0 font.
    int32_t w = 0, h = 0;
    if (g_screen) g_screen->GetFontSize(g_currentFont, &w, &h);
    width = w;
    height = h;
}

void PrintText(const char* text, double x, double y) {
    if (!g_screen) return;
    // A null text prints as an empty string, and the coordinates are narrowed to float for the
    // screen.
    g_screen->PrintText(g_currentFont, text ? text : "", static_cast<float>(x), static_cast<float>(y));
}

void PrintText(const StringValue& text, double x, double y) { PrintText(text.CStr(), x, y); }

// The number is first turned into text by StringValue's number constructor.
void PrintNumber(double number, double x, double y) { PrintText(StringValue(number), x, y); }
