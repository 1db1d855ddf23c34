// The reader of MP3 music files. It walks the file's MPEG audio frames
// itself and hands the mixer only those frames (input_sound/SoundStream.h),
// never the tags around them, and only when every frame is one the mixer's
// MP3 decoder converts safely (input_sound/SoundFileLimits.h).
//
// Accepted: an optional ID3v2 tag at the start, then nothing but MPEG-1 or
// MPEG-2 layer III frames (a listed bitrate, no free format, no reserved
// emphasis) with the sample rate and the channel count of the first frame,
// each lying wholly in the file, then an optional ID3v1 tag ("TAG", 128
// bytes) at the end. Anything else (bytes that are no frame, a frame cut
// short at the end, a frame of another rate) refuses the file: the decoder
// would search such bytes for something that looks like a frame.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Where an MP3 file's frames lie, and their format.
struct Mp3Frames {
    uint64_t offset = 0;  // of the first frame in the file
    uint64_t length = 0;  // of all frames together
    uint32_t rate = 0;    // Hz
    int channels = 0;     // 1 or 2
    uint64_t count = 0;   // frames, at least 1
};

// True when head (the first bytes of a file) starts an ID3v2 tag or an MPEG
// audio frame header: the file is meant as MP3.
bool IsMp3Header(const unsigned char* head, size_t size);

// Walks the frames of the MP3 file open in file. True with frames filled in
// when the mixer may see them; false with reason set ("Bad MP3 file
// (<what>)") otherwise.
bool ReadMp3(FILE* file, Mp3Frames& frames, std::string& reason);

// Reads the MP3 file open in file and opens a stream of its frames on that
// same file, the caller's to close. Null with reason set, and the file
// closed, when it is refused.
SDL_RWops* OpenCheckedMp3(FILE* file, std::string& reason);

// The same for the file at path; null with reason set also when it cannot be
// opened.
SDL_RWops* OpenCheckedMp3(const char* path, std::string& reason);
