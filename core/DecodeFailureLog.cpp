/*
 * Reports each path once. Only the path is remembered, so another kind for the same path stays
 * silent.
 */
#include "core/DecodeFailureLog.h"

#include <cstdio>
#include <set>
#include <string>

void LogDecodeFailure(const char* kind, const char* path, const char* reason) {
    static std::set<std::string> reported;
    if (!reported.insert(path).second) return;
    std::printf("%s: failed to decode file: %s (%s)\n", kind, path, reason);
}
