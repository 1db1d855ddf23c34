// Stand-in until the real service lands.
// Turns data-file names into readable paths.
#pragma once

#include <cstdint>

#include "core/StringValue.h"

class PathResolver {
public:
    PathResolver();
    ~PathResolver();

    uint8_t enabled = 1;
    char archivePath[1024] = {};
    char temporaryPath[1024] = {};
};

// Re-initialises both resolvers (general first) with their archive paths.
void SetArchivePaths(const StringValue& general, const StringValue& music);
