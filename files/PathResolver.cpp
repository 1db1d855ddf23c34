// Stand-in until the real service lands.
#include "files/PathResolver.h"

PathResolver::PathResolver() = default;
PathResolver::~PathResolver() = default;

void SetArchivePaths(const StringValue&, const StringValue&) {}
