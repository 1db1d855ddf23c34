// The samples of an MP3 file that input_sound/Mp3Reader.h checked, decoded
// by libmpg123 (set up by input_sound/Mp3Decoder.h) as they are asked for.
// The decoder reads only the frames the reader walked (no tags, no info
// frame), and the sound is the frames.played samples from frames.skip on:
// at each start the samples before are decoded and left out, and the
// samples end after those, so the sound's length is known before a sample
// is decoded.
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
