// The print-line command.
#pragma once

#include "core/StringValue.h"

// The text and a line end on standard output.
void PrintDebugLine(const char* text);
inline void PrintDebugLine(const StringValue& text) { PrintDebugLine(text.CStr()); }
