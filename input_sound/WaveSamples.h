// The samples of a WAVE file that input_sound/WaveReader.h checked, read
// from its data chunk as they are asked for: 8-bit samples widened to 16
// bits, 16-bit ones as they are.
#pragma once

#include <cstdio>
#include <memory>

#include "input_sound/SampleSource.h"
#include "input_sound/WaveReader.h"

// Takes the open file the reader checked (closed with the source).
std::unique_ptr<SampleSource> OpenWaveSamples(FILE* file, const WaveSound& sound);
