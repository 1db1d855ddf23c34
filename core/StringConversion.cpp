#include "core/StringConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/NumberConversion.h"
#include "core/ProgramEntry.h"

namespace {
// The format FormatFixed builds and hands to the standard formatting.
char g_fixedFormat[512];

// Widths and decimals beyond these give the same first 511 characters as
// any larger ones: a %f text is at most 309 integer digits, a point and the
// decimals, and a double's fraction ends within 1074 decimals.
constexpr int kWidthLimit = 4096;
constexpr int kDecimalsLimit = 1100;
}  // namespace

double StringLength(const StringValue& s) { return s.Length(); }

double NumberTextLength(double x) { return StringValue(x).Length(); }

StringValue HexOfBytes(const void* bytes, int n) {
    StringValue result;
    if (n <= 0) return result;
    static const char kDigits[] = "0123456789ABCDEF";
    uint32_t length = 2u * static_cast<uint32_t>(n);
    char* out = result.GetBuffer(length);
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < n; ++i) {
        out[2 * i] = kDigits[in[i] >> 4];
        out[2 * i + 1] = kDigits[in[i] & 15];
    }
    result.SetLength(length);
    return result;
}

StringValue CharToString(double code) {
    char text[2] = {static_cast<char>(NumberToUnsigned(code) & 0xFF), 0};
    if (text[0] == 0) return StringValue();
    return StringValue(text);
}

double FirstCharCode(const StringValue& s) {
    return s.Length() == 0 ? 0.0 : static_cast<unsigned char>(s.CStr()[0]);
}

double TextToNumber(const StringValue& s) { return s.ToNumber(); }

StringValue FormatFixed(double width, double decimals, double value) {
    int64_t w = NumberToInt(width);
    int64_t d = std::max(NumberToInt(decimals), 0);
    if (d > kDecimalsLimit && std::isfinite(value)) {
        // Each decimal cut off would have taken one place of the padding: the
        // width shrinks by as many, so the text starts as the full one would.
        // (Infinities and NaN print no decimals.)
        const int64_t excess = d - kDecimalsLimit;
        const int64_t magnitude = std::max<int64_t>((w < 0 ? -w : w) - excess, 0);
        w = w < 0 ? -magnitude : magnitude;
    }
    d = std::min<int64_t>(d, kDecimalsLimit);
    w = std::clamp<int64_t>(w, -kWidthLimit, kWidthLimit);
    std::snprintf(g_fixedFormat, sizeof g_fixedFormat, "%%%d.%df", static_cast<int>(w), static_cast<int>(d));

    StringValue result;
    char* out = result.GetBuffer(256);
    if (std::snprintf(out, result.Capacity(), g_fixedFormat, value) < 0) out[0] = 0;
    result.RecountLength();
    return result;
}

StringValue GetCommandLine() { return StringValue(CommandLine); }
