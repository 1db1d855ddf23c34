#include "gfx2d/ImageFileAccess.h"

#include <cstring>

#if __has_include("files/FileLookup.h")
#include "files/FileLookup.h"
#define GP2X_IMAGE_FILES_USE_LOOKUP 1
#else
// Builds that do not carry the files subsystem open names as given.
#define GP2X_IMAGE_FILES_USE_LOOKUP 0
#endif

namespace {

bool FitsNameBuffer(const char* path) {
    return path && std::strlen(path) < static_cast<size_t>(kImageNameBufferSize);
}

}  // namespace

FILE* OpenImageFileForReading(const char* path) {
    if (!FitsNameBuffer(path)) return nullptr;
#if GP2X_IMAGE_FILES_USE_LOOKUP
    char found[kImageNameBufferSize];
    if (!GetNoCaseName4Input(path, found)) return nullptr;
    return std::fopen(found, "rb");
#else
    return std::fopen(path, "rb");
#endif
}

FILE* OpenImageFileForWriting(const char* path) {
    if (!FitsNameBuffer(path)) return nullptr;
#if GP2X_IMAGE_FILES_USE_LOOKUP
    return OpenForWriting(path);
#else
    std::remove(path);
    return std::fopen(path, "wb");
#endif
}

void RemoveWrittenImageFile(const char* path) {
    if (!FitsNameBuffer(path)) return;
#if GP2X_IMAGE_FILES_USE_LOOKUP
    // The file written may be one whose name differs from path in case.
    char found[kImageNameBufferSize];
    if (GetNoCaseName4Input(path, found)) {
        std::remove(found);
        return;
    }
#endif
    std::remove(path);
}
