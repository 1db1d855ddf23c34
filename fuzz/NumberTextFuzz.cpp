// Number text: the input is read as a number text (strtod rules) and its
// first bytes as a raw double, a width and decimals; each number is written
// as the string constructor, the number-text commands and FormatFixed
// write one, and the number text must read back as the number to its ten
// significant digits, and FormatFixed must give the start of the text the
// standard formatting gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/StringConversion.h"
#include "core/StringOperators.h"
#include "core/StringValue.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

void CheckNumber(double value, double width, double decimals) {
    char text[64];
    const int length = WriteNumberText(value, text);
    if (length < 0 || length >= 64 || static_cast<size_t>(length) != std::strlen(text))
        fuzzsupport::Fail("number text longer than its buffer");
    if (std::isfinite(value)) {
        const double back = TextToNumber(text);
        // The largest numbers round up past the largest double: their text
        // reads as infinity, as strtod reads any number beyond it.
        const bool roundsPastTheLargest = std::isinf(back) && std::fabs(value) >= 1.7976931345e308;
        if (!roundsPastTheLargest && !(std::fabs(back - value) <= std::fmax(std::fabs(value) * 1e-9, 5e-324)))
            fuzzsupport::Fail("number text does not read back as the number");
    }
    for (int precision = 0; precision <= 18; ++precision) FormatNumber(value, precision, text);
    StringValue s(value);
    if (std::strcmp(s.CStr(), StringValue(value).CStr()) != 0 || NumberTextLength(value) != s.Length())
        fuzzsupport::Fail("string of a number differs from itself");
    const StringValue fixed = FormatFixed(width, decimals, value);
    if (fixed.Length() > 511) fuzzsupport::Fail("FormatFixed longer than 511 characters");
    // The whole "%*.*f" text, whose first 511 characters FormatFixed gives.
    const int w = static_cast<int>(width), d = decimals > 0 ? static_cast<int>(decimals) : 0;
    std::vector<char> full(static_cast<size_t>(std::abs(w)) + static_cast<size_t>(d) + 400);
    std::snprintf(full.data(), full.size(), "%*.*f", w, d, value);
    if (std::string(full.data()).substr(0, 511) != fixed.CStr())
        fuzzsupport::Fail("FormatFixed is not the start of the full text");
    (void)(s + value);
    (void)(value == s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double read = TextToNumber(text.c_str());
    const double again = TextToNumber(StringValue(text.c_str()));
    if (read != again && !(std::isnan(read) && std::isnan(again))) fuzzsupport::Fail("the two text readers disagree");
    double raw = 0;
    int16_t width = 0, decimals = 0;
    if (size >= 8) std::memcpy(&raw, data, 8);
    if (size >= 12) {
        std::memcpy(&width, data + 8, 2);
        std::memcpy(&decimals, data + 10, 2);
    }
    CheckNumber(read, width, decimals);
    CheckNumber(raw, width * 3.0, decimals * 3.0);
    return 0;
}
