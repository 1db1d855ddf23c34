// How the 2D commands take their arguments from the language's numbers and
// hand back their results.
#pragma once

#include <cstdint>

#include "core/NumberConvert.h"

// int: truncated toward zero (saturating).
inline int32_t CommandInt(double value) { return TruncateToInt32(value); }
// float: rounded to single precision.
inline float CommandFloat(double value) { return static_cast<float>(value); }
// colour: a 0xBBGGRR number truncated to an unsigned 32-bit integer.
inline int32_t CommandColour(double value) { return static_cast<int32_t>(TruncateToUint32(value)); }
// A colour result: the 32-bit value taken as unsigned.
inline double ColourResult(int32_t colour) { return static_cast<double>(static_cast<uint32_t>(colour)); }
