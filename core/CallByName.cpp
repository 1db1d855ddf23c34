/*
 * Forwards the name to the lookup together with the game's sub table.
 */
#include "core/CallByName.h"

#include "core/SubLookup.h"
#include "game/SubNameTable.h"

double CALLBYNAME(const StringValue& name) { return CallSubByName(SubNameTable, name); }
