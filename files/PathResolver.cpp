/*
 * Turns a data-file name into a path that can be opened: a plain file found by the
 * case-insensitive lookup is answered with the name as passed, otherwise the name's last component
 * is looked up in the archive, unpacked and written to a temporary file whose path is answered.
 * Each resolver remembers that file in temporaryPath and deletes it at the next lookup of another
 * name, at Reinitialise and at destruction. A missing archive path, an archive that cannot be
 * opened or a file that is not an archive clears enabled; the archive is then not tried again
 * until Reinitialise.
 */
#include "files/PathResolver.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/StringValue.h"
#include "files/ArchiveCodec.h"
#include "files/DataArchive.h"
#include "files/FileLookup.h"
#include "platform/TempFolder.h"

namespace {

// Copies text into out when it fits; out may overlap text.
bool CopyOut(const char* text, char* out, size_t outSize) {
    // memmove because out may be text's own buffer; n >= outSize fails so the terminator always
    // fits.
    size_t n = std::strlen(text);
    if (n >= outSize) return false;
    std::memmove(out, text, n + 1);
    return true;
}

}  // namespace

PathResolver::PathResolver() = default;

PathResolver::~PathResolver() { DeleteTemporaryFile(); }

void PathResolver::DeleteTemporaryFile() {
    if (temporaryPath[0] != 0) {
        std::remove(temporaryPath);
        temporaryPath[0] = 0;
    }
}

void PathResolver::Reinitialise(const char* archive) {
    enabled = 1;
    DeleteTemporaryFile();
    archivePath[0] = 0;
    // snprintf cuts a longer archive path to 1023 bytes and always terminates it.
    std::snprintf(archivePath, sizeof archivePath, "%s", archive);
}

int PathResolver::Resolve(const char* name, char* out, size_t outSize) {
    // The temporary file of the last lookup, asked for again (a loader that
    // hands on the name it was given): it stays and is the answer.
    if (name != nullptr && temporaryPath[0] != 0 && std::strcmp(name, temporaryPath) == 0) {
        // The temporary file counts only while it still exists; otherwise the full lookup below
        // runs.
        if (FILE* f = std::fopen(temporaryPath, "rb")) {
            std::fclose(f);
            if (CopyOut(name, out, outSize)) return 1;
        }
    }
    // Any other name ends the life of the previous temporary file.
    DeleteTemporaryFile();
    if (name == nullptr || name[0] == 0) {
        if (outSize > 0) out[0] = 0;
        return 0;
    }
    char found[1024];
    if (GetNoCaseName4Input(name, found) == 1) {
        if (FILE* f = std::fopen(found, "rb")) {
            std::fclose(f);
            if (CopyOut(name, out, outSize)) return 1;
        }
    }
    // Keep the name: out may be its buffer and be emptied below.
    char request[1024];
    // Copied before the archive path can empty out.
    std::snprintf(request, sizeof request, "%s", name);
    if (enabled == 0) {
        std::printf("can't open(0): %s\n", request);
        return 0;
    }
    // No archive set: disabled, so later misses skip straight to the first log line.
    if (archivePath[0] == 0) {
        enabled = 0;
        std::printf("can't open(2): %s\n", request);
        return 0;
    }
    return ResolveFromArchive(request, out, outSize);
}

int PathResolver::ResolveFromArchive(const char* name, char* out, size_t outSize) {
    char archiveFound[1024];
    FILE* archive = nullptr;
    if (GetNoCaseName4Input(archivePath, archiveFound) == 1) archive = std::fopen(archiveFound, "rb");
    if (archive == nullptr) {
        enabled = 0;
        std::printf("can't open(1): %s\n", name);
        return 0;
    }
    // The wanted entry is the name's last component; its folders play no role.
    const char* wanted = name;
    // For "levels\one.dat" or "data/one.dat", wanted is "one.dat".
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\') wanted = p + 1;

    ArchiveEntry entry;
    ArchiveStatus status = FindArchiveEntry(archive, wanted, entry);
    // Only a file that is not an archive disables the resolver; an absent entry does not.
    if (status == ArchiveStatus::NotAnArchive) {
        enabled = 0;
        std::fclose(archive);
        return 0;
    }
    bool ok = false;
    if (status == ArchiveStatus::Found) {
        std::vector<uint8_t> stored;
        bool read = ReadArchiveEntry(archive, entry, stored);
        std::fclose(archive);
        archive = nullptr;
        DataArchiveCodec codec;
        if (read) codec.Decompress(stored.data(), static_cast<int32_t>(stored.size()));
        // Frees the stored bytes before the unpacked output is written.
        stored = std::vector<uint8_t>();
        const char* folder = platform::ArchiveTempFolder();
        char fileName[300];
        MakeArchiveTempName(entry, fileName, sizeof fileName);
        char path[1024];
        int n = folder ? std::snprintf(path, sizeof path, "%s%s", folder, fileName) : -1;
        // The path must fit out too, as it is copied there with strcpy.
        if (read && IsGoodUnpack(codec) && n > 0 && static_cast<size_t>(n) < sizeof path &&
            static_cast<size_t>(n) < outSize) {
            if (FILE* f = OpenForWriting(path)) {
                size_t length = static_cast<size_t>(codec.outputLength);
                bool written = length == 0 || std::fwrite(codec.output, 1, length, f) == length;
                if (!written) AbandonWriting(f);
                ok = std::fclose(f) == 0 && written;
            }
        }
        codec.Reset();
        if (ok) {
            // Recorded so the next lookup of another name deletes it.
            std::strcpy(temporaryPath, path);
            std::strcpy(out, path);
            return 1;
        }
    }
    // Still open only when the entry was not found.
    if (archive != nullptr) std::fclose(archive);
    std::printf("can't open(3): %s\n", name);
    if (outSize > 0) out[0] = 0;
    return 0;
}

void SetArchivePaths(const StringValue& generalArchive, const StringValue& musicArchive) {
    if (g_generalResolver != nullptr) g_generalResolver->Reinitialise(generalArchive.CStr());
    if (g_musicResolver != nullptr) g_musicResolver->Reinitialise(musicArchive.CStr());
}
