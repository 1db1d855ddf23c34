// The shared-library tables: library names (lower case) and their handles,
// index for index. They start empty and nothing in the runtime adds to them,
// so every lookup finds nothing until something fills them.
#pragma once

#include "core/GrowList.h"
#include "core/StringValue.h"

struct LibraryTables {
    GrowList<void*> handles{128, 512};
    GrowList<StringValue> names{128, 512};
    ~LibraryTables();
};

extern LibraryTables g_libraryTables;

using LibraryFunction = void (*)();

// out := null; the library name goes to lower case in place (A..Z only);
// when the name table holds it with a handle, out := dlsym(handle, function).
// Otherwise, with the debug report flag, prints "Failed to load: <library>"
// (no line end).
void ResolveLibraryFunction(StringValue& library, const StringValue& function, LibraryFunction* out);

// dlclose of every handle, then both tables released (counts and
// capacities 0). Runs when the tables are destroyed at exit.
void CloseLibraries();
