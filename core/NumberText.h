// The passage between numbers and texts.
#pragma once

// Writes the number text of value with precision significant digits into
// buffer (at least 64 bytes) and returns buffer. Negative zero reads "0".
char* FormatNumber(double value, int precision, char* buffer);

// The text a string constructor or assignment gives a number: FormatNumber
// with 10 digits, then ".0" becomes "0" and a trailing "." goes.
// Returns the text length.
int WriteNumberText(double value, char* buffer);

// "%d" of a 32-bit integer; returns the text length.
int WriteIntegerText(int value, char* buffer);

// strtod in the "C" locale; no number in front gives 0.
double TextToNumber(const char* text);
