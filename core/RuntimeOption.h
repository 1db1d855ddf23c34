// The runtime-option byte: 0 at load, 1 after engine start-up; nothing
// reads it.
#pragma once

#include <cstdint>

extern uint8_t g_runtimeOption;

// Runtime-option byte := 1 when x is not 0, else 0.
void SetRuntimeOption(double x);
