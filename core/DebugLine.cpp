/*
 * Prints one line, building it through StringValue when the debug report setting is on.
 */
#include "core/DebugLine.h"

#include <cstdio>

#include "core/ProjectSettings.h"

void PrintDebugLine(const char* text) {
    if (g_projectSettings.debugReport) {
        StringValue line(text);
        line += "\n";
        std::printf("%s", line.CStr());
    } else {
        std::puts(text);
    }
}
