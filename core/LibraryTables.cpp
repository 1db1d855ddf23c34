/*
 * Looks up functions in the shared libraries held by the global tables by matching the lower-cased
 * library name against the names table. Every handle is closed when the tables are destroyed.
 */
#include "core/LibraryTables.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "core/ProjectSettings.h"
#include "core/StaticOrder.h"

LibraryTables g_libraryTables GP2X_STATIC_ORDER(kStaticOrderLibraryTables);

LibraryTables::~LibraryTables() { CloseLibraries(); }

namespace {

void LowerCaseInPlace(StringValue& s) {
    char* text = s.Data();
    for (uint32_t i = 0; i < s.Length(); ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

}  // namespace

void ResolveLibraryFunction(StringValue& library, const StringValue& function, LibraryFunction* out) {
    *out = nullptr;
    LowerCaseInPlace(library);
    LibraryTables& t = g_libraryTables;
    // Bounded by both counts, so a name without a matching handle slot is never read.
    for (int32_t i = 0; i < t.names.count && i < t.handles.count; ++i) {
        const StringValue& name = t.names[i];
        // The length check comes first, so a name that is only a prefix of the other never
        // matches.
        if (name.Length() != library.Length() || std::memcmp(name.CStr(), library.CStr(), name.Length()) != 0)
            continue;
        // A matched name without a handle falls through to the failure message; a dlsym that finds
        // nothing leaves out null with no message.
        if (t.handles[i] == nullptr) break;
        *out = reinterpret_cast<LibraryFunction>(dlsym(t.handles[i], function.CStr()));
        return;
    }
    if (g_projectSettings.debugReport) {
        StringValue line("Failed to load: ");
        line += library;
        std::printf("%s", line.CStr());
    }
}

void CloseLibraries() {
    LibraryTables& t = g_libraryTables;
    for (int32_t i = 0; i < t.handles.count; ++i) {
        if (t.handles[i] != nullptr) dlclose(t.handles[i]);
    }
    t.handles.Free();
    // A second call finds both counts 0 and closes nothing.
    t.names.Free();
}
