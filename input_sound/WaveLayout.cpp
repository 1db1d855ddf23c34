/*
 * Checks a RIFF WAVE file's chunk order without loading it. After the 12-byte header it steps from
 * chunk header to chunk header by each declared length, up to the file's size, and decides at the
 * first "data" chunk.
 */
#include "input_sound/WaveLayout.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

uint32_t LittleEndian32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool HasPlayableWaveLayout(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return true;
    unsigned char header[12];
    bool playable = true;
    if (std::fread(header, 1, sizeof header, file) == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 8, "WAVE", 4) == 0 && fseeko(file, 0, SEEK_END) == 0) {
        const uint64_t size = static_cast<uint64_t>(ftello(file));
        // The mixer walks the chunks one after the other with no padding.
        bool haveFormat = false;
        // From here, a walk that ends without a "data" chunk gives false. For example, a 44-byte
        // file with a 16-byte "fmt " chunk at 12 steps to 36, finds "data" there, and gives true.
        playable = false;
        unsigned char chunk[8];
        for (uint64_t at = sizeof header; at + sizeof chunk <= size; at += sizeof chunk + LittleEndian32(chunk + 4)) {
            if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0 || std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
                break;
            if (std::memcmp(chunk, "data", 4) == 0) {
                playable = haveFormat;
                break;
            }
            // The loader reads the whole format chunk into memory.
            if (std::memcmp(chunk, "fmt ", 4) == 0 && LittleEndian32(chunk + 4) <= size - at - sizeof chunk)
                haveFormat = true;
        }
    }
    std::fclose(file);
    return playable;
}
