#include "gfx2d/ImageFileAccess.h"

#include <dirent.h>
#include <strings.h>

#include <cstring>
#include <string>

#include "files/FileLookup.h"

namespace {

bool FitsNameBuffer(const char* path) {
    return path && std::strlen(path) < static_cast<size_t>(kImageNameBufferSize);
}

}  // namespace

FILE* ReopenImageFileQuietly(const char* path) {
    if (!FitsNameBuffer(path)) return nullptr;
    if (FILE* stream = std::fopen(path, "rb")) return stream;
    // The lookup's fallback: the first entry of the folder whose name equals
    // the last component ignoring case.
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash ? std::string(path, static_cast<size_t>(slash - path)) : ".";
    const char* name = slash ? slash + 1 : path;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return nullptr;
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) != 0) continue;
        found = slash ? folder + "/" + entry->d_name : std::string(entry->d_name);
        break;
    }
    closedir(dir);
    return found.empty() ? nullptr : std::fopen(found.c_str(), "rb");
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
    if (!complete) AbandonWriting(stream);
    const bool closed = std::fclose(stream) == 0;
    return complete && closed;
}
