// The reader of MP3 music files. It walks the file's MPEG audio frames
// itself and decides what reaches the decoder (input_sound/Mp3Samples.h):
// one run of whole frames, never the tags or other bytes around them, and
// only frames the decoder is handed safely.
//
// Before the first frame, ID3v2 tags and zero bytes are passed over (within
// kMp3MaxLeadingBytes, input_sound/SoundFileLimits.h). Then come MPEG audio
// frames (MPEG-1, MPEG-2 or MPEG-2.5, layer I, II or III, a listed bitrate,
// no reserved emphasis) of the sample rate, channel count and layer of the
// first, each lying wholly in the file before the tags at its end (an APEv2
// tag, then an ID3v1 tag). The first bytes after a frame that are not a
// whole frame end the sound, as a common player ends it: a last frame cut
// short, tags of any kind, zero bytes, text. Frames after such bytes are
// not searched for: a search finds frame headers in junk too, so the sound
// ends where the junk starts.
//
// Refused, with the byte offset: a file where no whole frame starts after
// the leading tags and zero bytes, one whose first frame is free format (it
// does not say its length), one with more leading bytes to pass over than
// the limit, and one where a whole frame of another sample rate, channel
// count or layer follows the frames (the stream plays one format).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Where an MP3 file's frames lie, and their format.
struct Mp3Frames {
    uint64_t offset = 0;   // of the first frame in the file
    uint64_t length = 0;   // of all frames together
    uint32_t rate = 0;     // Hz, 8000 to 48000
    int channels = 0;      // 1 or 2
    uint64_t count = 0;    // frames, at least 1
    uint64_t samples = 0;  // per channel in all frames (count x 384, 576 or 1152)
};

// True when head (the first bytes of a file) starts an ID3v2 tag or an MPEG
// audio frame header: the file is meant as MP3.
bool IsMp3Header(const unsigned char* head, size_t size);

// Walks the frames of the MP3 file open in file. True with frames filled in
// when the decoder may see them; false with reason set ("Bad MP3 file
// (<what>)") otherwise.
bool ReadMp3(FILE* file, Mp3Frames& frames, std::string& reason);
