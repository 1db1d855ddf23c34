// The reader of MP3 music files. It walks the file's MPEG audio frames
// itself and decides what reaches the decoder (input_sound/Mp3Samples.h):
// one run of whole frames, never the tags or other bytes around them, and
// only frames the decoder is handed safely; and which of the decoder's
// samples play.
//
// Before the first frame, ID3v2 tags and zero bytes are passed over, in any
// order: the zero bytes and each tag's 10-byte header together at most
// kMp3MaxLeadingBytes (input_sound/SoundFileLimits.h), so 65,536 zero bytes
// play before a frame with no tag, 65,526 with one tag, 65,516 with two.
// Then come MPEG audio frames (MPEG-1, MPEG-2 or MPEG-2.5, layer I, II or
// III, a listed bitrate, no reserved emphasis) of the sample rate, channel
// count and layer of the first, each lying wholly in the file before the
// tags at its end (an APEv2 tag, then an ID3v1 tag). The first bytes after
// a frame that are not a whole frame end the sound: a last frame cut short
// (of any format), tags of any kind, zero bytes, text. Frames after such
// bytes are not searched for (a search finds frame headers in junk too) and
// do not play: the sound ends where the junk starts. A whole frame of
// another format refuses the file.
//
// A first frame that is the encoder's info frame (input_sound/Mp3InfoFrame.h)
// is no sound: the decoder never gets it. When its LAME tag records the
// encoder's delay and padding, and they fit the frames after it, the sound
// is exactly the samples that were encoded: the delay is left out at the
// start (with the decoder's own, kMp3DecoderDelay), and the padding at the
// end where the frames end as the info frame counts them. A file cut short
// plays on to its last whole frame, and one with more frames than the info
// frame counts (frames added after encoding, such as another file's joined
// on) plays them all: neither loses anything at its end. A tag that does
// not fit (delay and padding that leave no sample of the frames) is not
// followed: the frames after the info frame play whole.
//
// Refused, with the byte offset of what is wrong: a first frame that is
// free format (it does not say its length), that is no MPEG audio frame, or
// that runs past the end of the file; a damaged ID3v2 tag before it; an
// info frame with no frame after it; and a whole frame of another sample
// rate, channel count or layer after the first (the stream plays one
// format). Refused without one: a file that cannot be read, one that ends
// before its first frame ("no frames"), and one with more leading bytes to
// pass over than the limit (with no tag or after tags alike).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// libmpg123's layer III output lags the encoder's input by this many
// samples: what lame took in as sample n after its delay comes out as
// sample n + 529 of the frames decoded (measured with lame's files at each
// MPEG rate, mono and stereo, constant and variable bitrate).
constexpr uint32_t kMp3DecoderDelay = 529;

// Where the frames the decoder gets lie, their format, and which of the
// samples they decode to play.
struct Mp3Frames {
    uint64_t offset = 0;   // of their first in the file (after an info frame)
    uint64_t length = 0;   // of all of them together
    uint32_t rate = 0;     // Hz, 8000 to 48000
    int channels = 0;      // 1 or 2
    uint64_t count = 0;    // frames, at least 1
    uint64_t samples = 0;  // per channel decoded from them (count x 384, 576 or 1152)
    uint64_t skip = 0;     // of those, left out before the first that plays: 0 without a LAME tag that fits
    uint64_t played = 0;   // from there on, that play: 1 to samples - skip
};

// True when the file open in file starts, after up to kMp3MaxLeadingBytes
// zero bytes, with an ID3v2 tag or an MPEG audio frame header, or when it
// starts with more zero bytes than that: the file is meant as MP3 music (and
// ReadMp3 refuses the latter, as it does too many after a tag, with the
// limit as the reason). Moves the file's position.
bool IsMp3File(FILE* file);

// True when the file open in file has an MPEG audio frame header (of a
// listed or a free-format bitrate) where ReadMp3 looks for its first frame:
// after the zero bytes and ID3v2 tags it passes over, within
// kMp3MaxLeadingBytes. False for a file of zero bytes alone, for one with
// more leading bytes than the limit, for tags with no frame after them, and
// for a file that cannot be read. Moves the file's position.
bool StartsWithMp3Frame(FILE* file);

// Walks the frames of the MP3 file open in file. True with frames filled in
// when the decoder may see them; false with reason set ("Bad MP3 file
// (<what>)") otherwise.
bool ReadMp3(FILE* file, Mp3Frames& frames, std::string& reason);
