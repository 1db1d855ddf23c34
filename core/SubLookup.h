// Finding and calling a sub of a name table (SubEntry records sorted by
// strcmp of their names, ended by an entry whose function is null).
#pragma once

#include "core/StringValue.h"
#include "game/SubNameTable.h"

// The first entry whose name equals name exactly (strcmp, case included),
// walking from the first entry to the ending one; null when none does.
const SubEntry* FindSubByName(const SubEntry* table, const char* name);

// Calls the sub of that name (its result is dropped) and returns 1; when
// there is none, prints "CALLBYNAME \"<name>\" *** failed ***\n" and
// returns 0.
double CallSubByName(const SubEntry* table, const StringValue& name);
