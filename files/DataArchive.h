// DataArchive: the read-only packed file of data-file entries.
//
// Trailer, the last 7 bytes: "dvL" and a signed 32-bit little-endian
// directory offset (from the file's start when 0 or positive, from its end
// when negative). Directory entries: u8 name length (0 ends the directory),
// the name, i32 data offset (counted like the directory offset), i32 stored
// size. An entry's stored data is the DataArchiveCodec's stored form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct ArchiveEntry {
    char name[256] = {};     // as stored
    int32_t dataOffset = 0;  // as stored
    int32_t storedSize = 0;
    int64_t position = 0;    // of the stored data, from the file's start
};

enum class ArchiveStatus {
    Found,
    NotAnArchive,  // the trailer's magic is missing
    Failed,        // unreadable, damaged, or no such entry
};

// Finds the first entry named wanted (ignoring case) in an open archive.
// Entries whose names could not serve as file names (NUL, '/', '\', "."
// and "..") are passed over. The first entry of the wanted name decides:
// when its stored size is below 4 or its data reach outside the file, the
// lookup fails (Failed), even if a later entry of that name is sound.
ArchiveStatus FindArchiveEntry(FILE* archive, const char* wanted, ArchiveEntry& entry);

// Reads the stored data of a found entry; false when it cannot be read whole.
bool ReadArchiveEntry(FILE* archive, const ArchiveEntry& entry, std::vector<uint8_t>& data);

// The temporary file name of an unpacked entry: "dvl", a letter for the data
// offset and one for the stored size ('A' + low byte mod 26), the name.
void MakeArchiveTempName(const ArchiveEntry& entry, char* out, size_t outSize);
