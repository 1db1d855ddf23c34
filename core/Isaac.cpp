// Stand-in until the real service lands.
#include "core/Isaac.h"

uint32_t IsaacSeed(uint32_t) { return 0; }
