/*
 * Finds a sub in a name table by its exact name and calls it, or reports on standard output that
 * no sub of that name exists.
 */
#include "core/SubLookup.h"

#include <cstdio>
#include <cstring>

const SubEntry* FindSubByName(const SubEntry* table, const char* name) {
    // The walk stops only at the entry whose function is null, so every table must end with one.
    for (const SubEntry* entry = table; entry->function != nullptr; ++entry) {
        if (std::strcmp(entry->name, name) == 0) return entry;
    }
    return nullptr;
}

double CallSubByName(const SubEntry* table, const StringValue& name) {
    if (const SubEntry* entry = FindSubByName(table, name.CStr())) {
        entry->function();
        return 1;
    }
    StringValue line("CALLBYNAME \"");
    line += name;
    line += "\" *** failed ***\n";
    std::printf("%s", line.CStr());
    return 0;
}
