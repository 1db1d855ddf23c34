// libmpg123 set up for the frames input_sound/Mp3Reader.h walked, the one
// way every decoding of them is set up: the music stream's source
// (input_sound/Mp3Samples.h) and the fuzz target's reference decoding. The
// handle is the caller's, to free with mpg123_delete.
//
// Quiet; every frame decodes to its samples as it is (an info frame that
// reached it would be the silent frame it is, and nothing is trimmed: what
// plays is the reader's choice); no search for a frame past damaged bytes;
// no look at the end of a stream for tags; and only the walked frames'
// rate and channel count in 16-bit signed samples taken, so a frame of any
// other format is an error rather than a change.
#pragma once

#include <mpg123.h>

#include <string>

#include "input_sound/Mp3Reader.h"

// A handle for frames' format, not yet opened on any input; null with
// reason set ("Bad MP3 file (the decoder cannot take it: <why>)") when
// libmpg123 cannot be set up so.
mpg123_handle* NewMp3Decoder(const Mp3Frames& frames, std::string& reason);

// Sets reason to "Bad MP3 file (the decoder cannot take it: <why>)" and
// returns false.
bool RefuseForDecoder(std::string& reason, const char* why);
