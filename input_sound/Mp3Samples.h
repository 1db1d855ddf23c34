// The samples of an MP3 file that input_sound/Mp3Reader.h checked, decoded
// by libmpg123 as they are asked for. The decoder reads only the frames the
// reader walked (no tags), treats the encoder's info frame as the silent
// frame it is, and trims nothing: the sound holds exactly the walked frames'
// samples (frames.samples), its length known before a sample is decoded.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "input_sound/Mp3Reader.h"
#include "input_sound/SampleSource.h"

// Takes the open file the reader checked (closed with the source, or here
// when null is returned) and decodes its first frame. Null with reason set
// ("Bad MP3 file (...)") when the decoder cannot take it.
std::unique_ptr<SampleSource> OpenMp3Samples(FILE* file, const Mp3Frames& frames, std::string& reason);
