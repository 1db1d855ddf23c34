/*
 * Implements the language's directory and whole-file commands with POSIX calls. Files opened for
 * reading go through GetNoCaseName4Input, so a name may differ in case from the file on disk.
 * Files for writing are opened through OpenForWriting. Before CopyFileContents writes, it uses
 * NamesSameFile to check that its source and destination are not one file. MatchWildcard is the
 * test the directory listing applies to entries that are not directories.
 */
#include "files/DirectoryCommands.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "files/FileLookup.h"

namespace {

// Only ASCII letters are folded; every other byte compares as it is.
char FoldLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Opens a plain file for reading through the case-insensitive lookup.
FILE* OpenPlainFile(const char* name) {
    char found[1024];
    // Only a result of 1 counts as found; found then holds the name to open.
    if (GetNoCaseName4Input(name, found) != 1) return nullptr;
    return std::fopen(found, "rb");
}

// Whether path, or a file whose name differs from it only in case (the file
// OpenForWriting would rewrite), is the file described by source.
bool NamesSameFile(const char* path, const struct stat& source) {
    struct stat st;
    // When the exact name exists, that file alone decides, by its device and inode.
    if (stat(path, &st) == 0) return st.st_dev == source.st_dev && st.st_ino == source.st_ino;
    char directory[1024];
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (slash) {
        size_t n = static_cast<size_t>(slash - path);
        // A directory part too long for the buffer is taken to name a different file.
        if (n >= sizeof directory) return false;
        std::memcpy(directory, path, n);
        directory[n] = 0;
    } else {
        std::strcpy(directory, ".");
    }
    DIR* dir = opendir(directory);
    if (dir == nullptr) return false;
    bool same = false;
    while (dirent* e = readdir(dir)) {
        // Only the first entry that matches in any case is checked, in readdir order.
        if (strcasecmp(e->d_name, name) != 0) continue;
        char candidate[2048];
        std::snprintf(candidate, sizeof candidate, "%s/%s", directory, e->d_name);
        same = stat(candidate, &st) == 0 && st.st_dev == source.st_dev && st.st_ino == source.st_ino;
        break;
    }
    closedir(dir);
    return same;
}

}  // namespace

void CollectDirectoryListing(const char* pattern, GrowList<StringValue>& directories,
                             GrowList<StringValue>& files) {
    DIR* dir = opendir(".");
    if (dir == nullptr) return;
    while (dirent* e = readdir(dir)) {
        struct stat st;
        // stat follows symbolic links, so a link to a directory is listed as a directory. An entry
        // that stat cannot reach is tested against the pattern as a file.
        if (stat(e->d_name, &st) == 0 && S_ISDIR(st.st_mode))
            directories.Append(StringValue(e->d_name));
        else if (MatchWildcard(pattern, e->d_name))
            files.Append(StringValue(e->d_name));
    }
    closedir(dir);
}

int MatchWildcard(const char* pattern, const char* name) {
    const char* p = pattern;
    const char* n = name;
    const char* afterStar = nullptr;  // pattern after the most recent "*"
    const char* starName = nullptr;   // where that "*" began matching
    // The match backtracks: on a mismatch, the most recent star takes one more name character, and
    // matching resumes after that star. For "a*c" against "abcc", the c after the star fails on b,
    // then matches the first c. The pattern runs out with one c left, so the star grows again, and
    // the c matches the last c: the result is 1.
    while (*n) {
        if (*p == '*') {
            while (*p == '*') ++p;
            // A star at the end of the pattern matches whatever is left of the name.
            if (*p == 0) return 1;
            afterStar = p;
            starName = n;
            continue;
        }
        // The test *p != 0 keeps a used-up pattern from matching, and '?' never stands for a dot.
        if (*p != 0 && ((*p == '?' && *n != '.') || FoldLetter(*p) == FoldLetter(*n))) {
            ++p;
            ++n;
            continue;
        }
        // With no star to widen, a mismatch is final.
        if (afterStar == nullptr) return 0;
        p = afterStar;
        n = ++starName;
    }
    while (*p == '*') ++p;
    return *p == 0 ? 1 : 0;
}

int IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

double ChangeDirectory(const StringValue& path) {
    int ok = chdir(path.CStr()) == 0 ? 1 : 0;
    // The result is also printed to standard output.
    std::printf("chdir(\"%s\") = %d\n", path.CStr(), ok);
    return ok;
}

StringValue GetWorkingDirectory() {
    char buffer[PATH_MAX + 2];
    // getcwd is given PATH_MAX, so two bytes stay free for the '/' and its terminator. On failure
    // the buffer is emptied, which the next steps turn into "/".
    if (getcwd(buffer, PATH_MAX) == nullptr) buffer[0] = 0;
    for (char* p = buffer; *p; ++p)
        if (*p == '\\') *p = '/';
    size_t n = std::strlen(buffer);
    if (n == 0 || buffer[n - 1] != '/') {
        buffer[n] = '/';
        buffer[n + 1] = 0;
    }
    return StringValue(buffer);
}

double FileExists(const StringValue& name) {
    FILE* f = OpenPlainFile(name.CStr());
    if (f == nullptr) return 0.0;
    std::fclose(f);
    return 1.0;
}

double QueryFileSize(const StringValue& name) {
    FILE* f = OpenPlainFile(name.CStr());
    if (f == nullptr) return 0.0;
    // A failed seek counts as a size of 0.
    off_t size = fseeko(f, 0, SEEK_END) == 0 ? ftello(f) : 0;
    std::fclose(f);
    return size > 0 ? static_cast<double>(size) : 0.0;
}

// Unlike reading, this does no case-insensitive lookup.
void RemoveFile(const StringValue& name) { std::remove(name.CStr()); }

void CopyFileContents(const StringValue& source, const StringValue& destination) {
    FILE* in = OpenPlainFile(source.CStr());
    if (in == nullptr) return;
    struct stat st;
    // A copy onto itself (the same name in another case) would only rewrite it.
    if (fstat(fileno(in), &st) == 0 && NamesSameFile(destination.CStr(), st)) {
        std::fclose(in);
        return;
    }
    FILE* out = OpenForWriting(destination.CStr());
    if (out == nullptr) {
        std::fclose(in);
        return;
    }
    // The length is taken once, so only that many bytes are copied.
    off_t length = fseeko(in, 0, SEEK_END) == 0 ? ftello(in) : -1;
    bool ok = length >= 0 && fseeko(in, 0, SEEK_SET) == 0;
    char block[4096];
    while (ok && length > 0) {
        size_t n = length < 4096 ? static_cast<size_t>(length) : 4096;
        // A short read or write ends the loop with ok false.
        ok = std::fread(block, 1, n, in) == n && std::fwrite(block, 1, n, out) == n;
        length -= static_cast<off_t>(n);
    }
    std::fclose(in);
    // A failed copy leaves the destination as it was.
    if (!ok) AbandonWriting(out);
    std::fclose(out);
}

void ConvertBackslashes(StringValue& text) {
    for (uint32_t i = 0; i < text.Length(); ++i)
        if (text.CharAt(i) == '\\') text.SetCharAt(i, '/');
}
