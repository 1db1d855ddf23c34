#include "core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char* FormatNumber(double value, int precision, char* buffer) {
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    if (value == 0) value = 0.0;  // negative zero reads as zero
    if (!std::isfinite(value)) {
        std::snprintf(buffer, 64, "%-#.*g", precision, value);
        return buffer;
    }
    // "%#.*g" built by hand: the exponent is that of the value rounded to
    // precision digits, then the exponent or the plain form is chosen as the
    // standard conversion does (some C libraries round the plain form
    // differently when the rounding carries into a new digit).
    char expForm[64];
    std::snprintf(expForm, sizeof expForm, "%.*e", precision - 1, value);
    const char* e = std::strchr(expForm, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    if (exponent < -4 || exponent >= precision) {
        std::snprintf(buffer, 64, "%s", expForm);
        if (precision == 1) {
            // "%#.0e" keeps the point: "1.e+10".
            char* ep = std::strchr(buffer, 'e');
            std::memmove(ep + 1, ep, std::strlen(ep) + 1);
            *ep = '.';
        }
    } else {
        std::snprintf(buffer, 64, "%#.*f", precision - 1 - exponent, value);
    }

    // "0." after an optional "-" loses its "0".
    char* p = buffer[0] == '-' ? buffer + 1 : buffer;
    if (p[0] == '0' && p[1] == '.') std::memmove(p, p + 1, std::strlen(p + 1) + 1);

    char* ep = std::strchr(buffer, 'e');
    if (ep) {
        if (ep > buffer && ep[-1] == '.') std::memmove(ep - 1, ep, std::strlen(ep) + 1);
    } else {
        size_t n = std::strlen(buffer);
        while (n > 2 && buffer[n - 1] == '0') buffer[--n] = 0;
        if (n > 0 && buffer[n - 1] == '.') buffer[--n] = 0;
    }
    return buffer;
}

int WriteNumberText(double value, char* buffer) {
    FormatNumber(value, 10, buffer);
    if (std::strcmp(buffer, ".0") == 0) std::strcpy(buffer, "0");
    size_t n = std::strlen(buffer);
    if (n > 0 && buffer[n - 1] == '.') buffer[--n] = 0;
    return static_cast<int>(n);
}

int WriteIntegerText(int value, char* buffer) { return std::snprintf(buffer, 64, "%d", value); }

double TextToNumber(const char* text) { return std::strtod(text, nullptr); }
