// The screen object for the benchmarks: opened headless on the virtual
// clock once, on first use, and kept until exit.
#pragma once

#include "gfx2d/OpenGLRainbows.h"

OpenGLRainbows& BenchScreen();
