// CALLBYNAME: calls a sub of the game by its exact name, through the game's
// SubNameTable. Only programs that use it need the table.
#pragma once

#include "core/StringValue.h"

// 1 when the sub was called; 0 after printing
// "CALLBYNAME \"<name>\" *** failed ***\n" when no sub has that name.
double CALLBYNAME(const StringValue& name);
