// Numbers of the language to machine integers.
#pragma once

#include <cmath>
#include <cstdint>

// Truncated toward zero, saturating at the int32 limits; not a number gives 0.
inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Truncated toward zero; negative numbers (and not a number) give 0,
// numbers of 2^32 and more give 4294967295.
inline uint32_t TruncateToUint32(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}
