// Finding where the header of an HTTP response ends, block by block: a line
// feed counts one, a carriage return leaves the count alone, any other byte
// starts it again; the header ends at the byte where the count reaches 2.
#pragma once

#include <cstddef>

// Scans a block while the header is not over (lineFeeds below 2; the count
// carries over between blocks). Returns the offset of the first body byte in
// the block: the byte after the header's end, or size when the header goes
// on past the block. With lineFeeds already 2 the whole block is body.
inline size_t ScanForHeaderEnd(int& lineFeeds, const char* block, size_t size) {
    for (size_t i = 0; i < size && lineFeeds < 2; ++i) {
        char c = block[i];
        if (c == '\r') continue;
        lineFeeds = (c == '\n') ? lineFeeds + 1 : 0;
        if (lineFeeds == 2) return i + 1;
    }
    return lineFeeds >= 2 ? 0 : size;
}
