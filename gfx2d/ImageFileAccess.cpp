/*
 * Opens image files for the readers and writers. Names that are null or too long for the name
 * buffers are refused before any lookup. Reading finds the name in any letter case and opens it
 * with fopen. Writing and finishing go through the runtime's open-for-writing and abandon calls.
 */
#include "gfx2d/ImageFileAccess.h"

#include <cstring>

#include "files/FileLookup.h"

namespace {

bool FitsNameBuffer(const char* path) {
    // A name of 1023 characters is accepted and one of 1024 is refused, because the lookup writes
    // into a buffer of kImageNameBufferSize bytes.
    return path && std::strlen(path) < static_cast<size_t>(kImageNameBufferSize);
}

}  // namespace

FILE* ReopenImageFileQuietly(const char* path) {
    if (!FitsNameBuffer(path)) return nullptr;
    char found[kImageNameBufferSize];
    if (!FindNoCaseNameQuietly(path, found)) return nullptr;
    return std::fopen(found, "rb");
}

FILE* OpenImageFileForReading(const char* path) {
    if (!FitsNameBuffer(path)) return nullptr;
    char found[kImageNameBufferSize];
    if (!GetNoCaseName4Input(path, found)) return nullptr;
    return std::fopen(found, "rb");
}

FILE* OpenImageFileForWriting(const char* path) {
    if (!FitsNameBuffer(path)) return nullptr;
    return OpenForWriting(path);
}

bool FinishImageFile(FILE* stream, bool complete) {
    // An incomplete file is abandoned before it is closed.
    if (!complete) AbandonWriting(stream);
    const bool closed = std::fclose(stream) == 0;
    // fclose runs in every case, and the result is true only when the write was complete and the
    // close succeeded.
    return complete && closed;
}
