// Numbers of the language to integers for the input and sound commands.
#pragma once

#include <cmath>

// Truncation toward zero, saturating at the 32-bit limits; a NaN gives 0.
inline int NumberToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
