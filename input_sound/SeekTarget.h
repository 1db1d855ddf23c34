// Where a seek in a stream of size bytes lands: the stream calls of
// input_sound/ (the mixer's stream, the MP3 decoder's reader) seek alike.
#pragma once

#include <cstdint>
#include <cstdio>

// The position offset bytes from the start (SEEK_SET), from at (SEEK_CUR) or
// from size (SEEK_END); -1 for another whence or a position outside 0..size.
inline int64_t SeekTarget(uint64_t at, uint64_t size, int64_t offset, int whence) {
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<int64_t>(at);
    } else if (whence == SEEK_END) {
        base = static_cast<int64_t>(size);
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const int64_t to = base + offset;
    return to < 0 || static_cast<uint64_t>(to) > size ? -1 : to;
}
