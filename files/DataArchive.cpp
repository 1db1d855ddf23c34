/*
 * Finds and reads entries of a data archive. FindArchiveEntry reads the 7-byte trailer, resolves
 * the directory offset and walks the directory until it reaches the wanted name. It records where
 * that entry's data lie, and ReadArchiveEntry then reads the stored bytes from that position. The
 * sign of the trailer's offset decides whether the directory offset and every data offset count
 * from the file's start or from its end. MakeArchiveTempName builds a temporary file name from an
 * entry's stored fields.
 */
#include "files/DataArchive.h"

#include <strings.h>

#include <cstring>

namespace {

bool ReadExactly(FILE* f, void* buffer, size_t n) { return std::fread(buffer, 1, n, f) == n; }

bool ReadInt32(FILE* f, int32_t& value) {
    uint8_t b[4];
    if (!ReadExactly(f, b, 4)) return false;
    value = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
    return true;
}

bool IsUsableName(const char* name, size_t n) {
    // Names are counted by length and not ended by NUL, so a NUL inside one would cut it short
    // once it is terminated.
    if (std::memchr(name, 0, n) != nullptr) return false;
    if (std::memchr(name, '/', n) != nullptr || std::memchr(name, '\\', n) != nullptr) return false;
    if ((n == 1 && name[0] == '.') || (n == 2 && name[0] == '.' && name[1] == '.')) return false;
    return true;
}

char OffsetLetter(int32_t value) {
    // Only the low byte counts: 300 has low byte 44, and 44 mod 26 = 18, which gives 'S'.
    return static_cast<char>('A' + (static_cast<uint32_t>(value) & 0xFF) % 26);
}

}  // namespace

ArchiveStatus FindArchiveEntry(FILE* archive, const char* wanted, ArchiveEntry& entry) {
    if (fseeko(archive, 0, SEEK_END) != 0) return ArchiveStatus::Failed;
    const int64_t size = ftello(archive);
    // A file shorter than the trailer cannot hold one.
    if (size < 7 || fseeko(archive, size - 7, SEEK_SET) != 0) return ArchiveStatus::Failed;
    char magic[3];
    if (!ReadExactly(archive, magic, 3)) return ArchiveStatus::Failed;
    if (std::memcmp(magic, "dvL", 3) != 0) return ArchiveStatus::NotAnArchive;
    int32_t directoryOffset;
    if (!ReadInt32(archive, directoryOffset)) return ArchiveStatus::Failed;
    const bool fromEnd = directoryOffset < 0;
    // With a negative offset, -100 in a file of 1000 bytes puts the directory at byte 900.
    const int64_t directory = fromEnd ? size + directoryOffset : directoryOffset;
    // The directory lies before the trailer.
    if (directory < 0 || directory >= size - 7) return ArchiveStatus::Failed;
    if (fseeko(archive, directory, SEEK_SET) != 0) return ArchiveStatus::Failed;
    for (;;) {
        uint8_t n;
        // A zero length ends the directory, so reaching the end without a match returns Failed; so
        // does reading past the end of the file.
        if (!ReadExactly(archive, &n, 1) || n == 0) return ArchiveStatus::Failed;
        // n is at most 255, which leaves room for the terminator written at name[n].
        char name[256];
        int32_t dataOffset, storedSize;
        if (!ReadExactly(archive, name, n) || !ReadInt32(archive, dataOffset) ||
            !ReadInt32(archive, storedSize))
            return ArchiveStatus::Failed;
        // A skipped entry has had all its fields read already, so the next pass of the loop starts
        // at the following entry.
        if (!IsUsableName(name, n)) continue;
        name[n] = 0;
        if (strcasecmp(name, wanted) != 0) continue;
        const int64_t position = fromEnd ? size + dataOffset : dataOffset;
        // The first entry of the name decides: a damaged one is a failure.
        if (storedSize < 4 || position < 0 || position > size - storedSize) return ArchiveStatus::Failed;
        std::memcpy(entry.name, name, size_t{n} + 1);
        entry.dataOffset = dataOffset;
        entry.storedSize = storedSize;
        entry.position = position;
        return ArchiveStatus::Found;
    }
}

bool ReadArchiveEntry(FILE* archive, const ArchiveEntry& entry, std::vector<uint8_t>& data) {
    if (entry.storedSize < 4 || fseeko(archive, entry.position, SEEK_SET) != 0) return false;
    // storedSize is at least 4 here, so the resize cannot be given a negative value.
    data.resize(static_cast<size_t>(entry.storedSize));
    return ReadExactly(archive, data.data(), data.size());
}

void MakeArchiveTempName(const ArchiveEntry& entry, char* out, size_t outSize) {
    std::snprintf(out, outSize, "dvl%c%c%s", OffsetLetter(entry.dataOffset),
                  OffsetLetter(entry.storedSize), entry.name);
}
