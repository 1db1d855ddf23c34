// String commands that pass between texts, numbers and bytes: lengths,
// character codes, hexadecimal dump, fixed-point text, reading a number and
// the command line.
#pragma once

#include "core/NumberText.h"
#include "core/StringValue.h"

double StringLength(const StringValue& s);
// Length of the number text of x.
double NumberTextLength(double x);
// Two upper-case hexadecimal digits per byte, high half first; n <= 0
// gives the empty string.
StringValue HexOfBytes(const void* bytes, int n);
// The low byte of the code as a one-character string; a low byte of 0 gives
// the empty string.
StringValue CharToString(double code);
// The first byte as 0 to 255; 0 for an empty string.
double FirstCharCode(const StringValue& s);
// The text read by strtod rules; no number in front gives 0.
double TextToNumber(const StringValue& s);
// The value written with "%<width>.<decimals>f" (a negative width aligns
// left, negative decimals count as 0), cut to 511 characters.
StringValue FormatFixed(double width, double decimals, double value);
// A copy of the program's command line.
StringValue GetCommandLine();
