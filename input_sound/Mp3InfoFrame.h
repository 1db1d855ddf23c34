// The encoder's info frame at the start of an MP3 file's frames, as
// input_sound/Mp3Reader.h finds it: a layer III frame that holds no sound
// but, where its side information would lie, a "Xing" tag (variable
// bitrate) or an "Info" tag (constant bitrate): four flag bits in a
// big-endian word, then the fields they name, in this order: the count of
// the frames after the info frame (4 bytes), the bytes of the file (4), a
// seek table (100), a quality (4). lame, and encoders that copy it, write
// a 36-byte LAME tag right after those fields, which records among other
// things the encoder's delay and padding (12 bits each, at bytes 21 to 23 of
// the LAME tag): the samples of silence the encoder put before the sound it
// was given and after it, in the samples the frames after the info frame
// hold. Its last two bytes are a CRC-16 (the polynomial 0x8005, bits taken
// lowest first, starting from 0) of the frame's bytes from the frame header
// on, over one of two ranges: lame's, every byte before the CRC; or
// ffmpeg's (which writes the tag through lame's library but sets the CRC
// itself), the frame's first 190 bytes with the CRC's own two bytes taken
// as 0, and a zero byte for each that a frame shorter than 190 bytes lacks.
// A LAME tag is taken only when the CRC matches either, so a tag that other
// bytes merely look like, or one damaged since, is not. (lame 3.100 writes
// the tag, with all four fields, in every info frame long enough for it, so
// its range is the frame's first 175 bytes in MPEG-1 mono, 190 in MPEG-1
// stereo, 167 and 175 in MPEG-2 and 2.5 mono and stereo: only in MPEG-1
// stereo are the two ranges the same. Where a frame is too short for the
// tag, as at 32 kbit/s at 22050 Hz mono, lame writes no info frame at all:
// so at its default settings in mono at 8 to 24 kHz. ffmpeg's info frames
// can be shorter than the 190 bytes of its range, which then ends with zero
// bytes: the one in its 22050 Hz mono file in tests/input_sound/data is 182
// bytes.)
#pragma once

#include <cstddef>
#include <cstdint>

// The most bytes of a frame that ReadMp3InfoFrame looks at: the largest
// side information (32 bytes), the frame header, the Xing or Info tag with
// every field and the LAME tag.
constexpr size_t kMp3InfoFrameBytes = 4 + 32 + 120 + 36;

// What an info frame says about the frames after it.
struct Mp3InfoFrame {
    bool counted = false;    // it gives the count of the frames after it
    uint32_t frames = 0;     // that count
    bool lameTag = false;    // a LAME tag whose CRC matches: delay and padding below hold
    uint32_t delay = 0;      // samples of the encoder's silence before the sound, 0 to 4095
    uint32_t padding = 0;    // and after it, 0 to 4095
};

// True with info filled in when frame, the first bytes of a whole layer
// III frame (kMp3InfoFrameBytes of it, or all of a shorter frame), is an
// info frame: "Xing" or "Info" right after the frame header's 4 bytes and
// sideInfoBytes of side information (17 or 32 in MPEG-1, 9 or 17 in MPEG-2
// and 2.5, for mono or two channels). The tag's fields, and the LAME tag,
// are read only as far as bytes reaches; a LAME tag that does not lie
// wholly there is taken as absent.
bool ReadMp3InfoFrame(const unsigned char* frame, size_t bytes, size_t sideInfoBytes, Mp3InfoFrame& info);
