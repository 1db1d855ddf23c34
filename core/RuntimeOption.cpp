/*
 * Holds the runtime-option byte; any nonzero x, NaN included, stores 1.
 */
#include "core/RuntimeOption.h"

uint8_t g_runtimeOption = 0;

void SetRuntimeOption(double x) { g_runtimeOption = (x != 0) ? 1 : 0; }
