// PathResolver: turns a data-file name into a path that can be opened.
//
// The plain file when the case-insensitive lookup finds it, else the entry
// of the same file name in the DataArchive, unpacked into a temporary file.
// Each resolver deletes its previous temporary file at its next lookup of
// another name, so one resolver serves music (which streams from its file)
// and one the rest; a lookup of the temporary file's own path keeps it.
#pragma once

#include <cstddef>
#include <cstdint>

class StringValue;

class PathResolver {
public:
    PathResolver();
    // Deletes the temporary file of the last archive hit, if any.
    ~PathResolver();
    PathResolver(const PathResolver&) = delete;
    PathResolver& operator=(const PathResolver&) = delete;

    // 1 when name can be read: out receives name as passed (plain file) or
    // the temporary file's path (archive entry). 0 otherwise, after a log
    // line; out is then emptied, or left as it was when the archive was not
    // tried. out may be name's own buffer; it holds outSize bytes.
    int Resolve(const char* name, char* out, size_t outSize = 1024);

    // Re-enables the resolver with a new archive path, deleting its
    // temporary file.
    void Reinitialise(const char* archive);

    // The temporary file written by the last lookup; empty unless that
    // lookup was an archive hit.
    const char* TemporaryPath() const { return temporaryPath; }

    uint8_t enabled = 1;
    char archivePath[1024] = {};
    char temporaryPath[1024] = {};

private:
    void DeleteTemporaryFile();
    int ResolveFromArchive(const char* name, char* out, size_t outSize);
};

// The two process-wide resolvers, made by engine start-up, deleted at
// shutdown (music first); null outside that time.
extern PathResolver* g_musicResolver;
extern PathResolver* g_generalResolver;

// Re-initialises both resolvers (general first) with their archive paths.
void SetArchivePaths(const StringValue& generalArchive, const StringValue& musicArchive);
