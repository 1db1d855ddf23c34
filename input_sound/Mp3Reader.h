// The reader of MP3 music files. It walks the file's MPEG audio frames
// itself and decides what reaches the decoder (input_sound/Mp3Samples.h):
// only the frames, never the tags around them, and only when every frame
// is one the decoder is handed safely.
//
// Accepted: an optional ID3v2 tag at the start, then nothing but MPEG
// audio frames (MPEG-1, MPEG-2 or MPEG-2.5, layer I, II or III, a listed
// bitrate, no reserved emphasis) of the sample rate, channel count and layer
// of the first frame, each lying wholly in the file, then optionally an
// APEv2 tag and an ID3v1 tag ("TAG", 128 bytes), in that order, at the end.
// Anything else (bytes that are no frame, a frame cut short at the end, a
// frame of another format) refuses the file with its byte offset: a decoder
// would search such bytes for something that looks like a frame.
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
