#include "files/FileLookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

void LogBailOut() { std::printf("GetNoCaseName4Input - bailing out\n"); }

// The lookup's fallback: the directory of path is listed and searched for an
// entry equal to its last component ignoring case, with the log lines of a
// miss or a find. With skipExact, an entry equal
// to it exactly is passed over (the writer treats the file as already gone).
int FindNameIgnoringCase(const char* path, char* result, bool skipExact) {
    std::printf("fopen(\"%s\", \"rb\") failed.\n", path);
    char directory[1024];
    const char* name;
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr) {
        std::printf("internal error: relative pathname and non-matching case sensitivity\n");
        size_t n = static_cast<size_t>(slash - path);
        std::memcpy(directory, path, n);
        directory[n] = 0;
        name = slash + 1;
    } else {
        std::strcpy(directory, ".");
        name = path;
    }
    DIR* dir = opendir(directory);
    if (dir == nullptr) {
        std::printf("cannot read directory %s - watch case sensitivity for directory names!\n",
                    directory);
        LogBailOut();
        return 0;
    }
    char found[1024 + 256 + 2];
    bool match = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) != 0) continue;
        if (skipExact && std::strcmp(entry->d_name, name) == 0) continue;
        if (slash != nullptr)
            std::snprintf(found, sizeof found, "%s/%s", directory, entry->d_name);
        else
            std::snprintf(found, sizeof found, "%s", entry->d_name);
        match = true;
        break;
    }
    closedir(dir);
    if (!match) {
        LogBailOut();
        return 0;
    }
    std::printf("can open(\"%s\") luckily\n", found);
    std::strcpy(result, found);
    return 1;
}

// A write in progress: the temporary file and where it goes when complete,
// or the target itself when it is written in place.
struct PendingWrite {
    int fd = -1;
    bool failed = false;
    bool abandoned = false;
    bool inPlace = false;  // no temporary file: the target is rewritten as it stands
    char temporary[1100] = {};
    char target[PATH_MAX + 1] = {};
    char removeAfter[1024] = {};  // the exact-case file the new one replaces
    FILE* stream = nullptr;
    PendingWrite* next = nullptr;
};

// Open writes, so AbandonWriting can find the record of a stream. A plain
// list head: nothing to destroy at exit, when the INI store still saves.
PendingWrite* g_pendingWrites = nullptr;

void Unlink(PendingWrite* w) {
    for (PendingWrite** p = &g_pendingWrites; *p; p = &(*p)->next) {
        if (*p == w) {
            *p = w->next;
            return;
        }
    }
}

// The folder part of path ("." when there is none) into folder.
void FolderOf(const char* path, char* folder, size_t size) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::snprintf(folder, size, ".");
    } else {
        int n = slash == path ? 1 : static_cast<int>(slash - path);
        std::snprintf(folder, size, "%.*s", n, path);
    }
}

// Makes a rename in folder last through a power cut.
void SyncFolder(const char* folder) {
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The temporary files of the target "<folder>/<base>" are named
// ".~<base>.XXXXXX" (the base cut to 200 bytes). A process that was killed
// while it saved leaves one behind; the next write of the target removes it.
constexpr int kTemporaryBaseLength = 200;
constexpr int kTemporarySuffixLength = 6;

void RemoveStaleTemporaries(const char* folder, const char* base) {
    char prefix[kTemporaryBaseLength + 4];
    std::snprintf(prefix, sizeof prefix, ".~%.*s.", kTemporaryBaseLength, base);
    const size_t prefixLength = std::strlen(prefix);
    DIR* dir = opendir(folder);
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix, prefixLength) != 0) continue;
        const char* suffix = name + prefixLength;
        if (std::strlen(suffix) != kTemporarySuffixLength ||
            std::strspn(suffix, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
                kTemporarySuffixLength)
            continue;
        // A save in progress, in this process or another, holds a lock on
        // its temporary file; one whose writer died holds none.
        int fd = openat(dirfd(dir), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(dir), name, 0);
        close(fd);
    }
    closedir(dir);
}

// Creates the temporary file named by the template path (ending in
// "XXXXXX") and locks it for the time of the write; -1 when none can be made.
int MakeLockedTemporary(char* path) {
    const size_t suffix = std::strlen(path) - kTemporarySuffixLength;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::memcpy(path + suffix, "XXXXXX", kTemporarySuffixLength);
        int fd = mkstemp(path);
        if (fd < 0) return -1;
        // Another writer's clean-up may take the file before it is locked.
        // Where the file system has no locks, the file stays unlocked.
        flock(fd, LOCK_EX);
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        close(fd);
    }
    return -1;
}

ssize_t PendingWriteCall(void* cookie, const char* buffer, size_t size) {
    auto* w = static_cast<PendingWrite*>(cookie);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(w->fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            w->failed = true;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int PendingSeekCall(void* cookie, off64_t* offset, int whence) {
    auto* w = static_cast<PendingWrite*>(cookie);
    off64_t r = lseek64(w->fd, *offset, whence);
    if (r < 0) return -1;
    *offset = r;
    return 0;
}

int PendingCloseCall(void* cookie) {
    auto* w = static_cast<PendingWrite*>(cookie);
    int result = 0;
    if (!w->abandoned && !w->failed && fsync(w->fd) != 0 && errno != EINVAL) w->failed = true;
    // The temporary file is renamed or removed while its lock is still held,
    // so another writer's clean-up never takes it in between.
    if (w->inPlace) {
        // Nothing to put in place: what was written is the file.
        if (close(w->fd) != 0) w->failed = true;
        if (w->failed) result = -1;
    } else if (w->abandoned || w->failed) {
        unlink(w->temporary);
        close(w->fd);
        if (w->failed) result = -1;
    } else if (rename(w->temporary, w->target) != 0) {
        unlink(w->temporary);
        close(w->fd);
        result = -1;
    } else {
        if (close(w->fd) != 0) result = -1;
        char folder[PATH_MAX + 1];
        FolderOf(w->target, folder, sizeof folder);
        SyncFolder(folder);
    }
    if (result == 0 && !w->abandoned && w->removeAfter[0] != 0) {
        // A file of the exact name would otherwise hide the one just written
        // from later lookups. On a file system that ignores case both names
        // are one file, which stays.
        struct stat a, b;
        if (stat(w->removeAfter, &a) == 0 && stat(w->target, &b) == 0 &&
            (a.st_dev != b.st_dev || a.st_ino != b.st_ino))
            std::remove(w->removeAfter);
    }
    Unlink(w);
    delete w;
    return result;
}

// Opens an existing regular file for writing, without changing it, and
// describes it in st; -1 when it cannot be opened for writing (as an open
// for writing fails: no permission, a read-only file system) or is no longer
// a regular file (a FIFO must not block the open). The open itself is the
// test: it answers as the kernel answers the caller's own open, with access
// lists, capabilities (root may write a read-only file) and attributes.
int OpenExistingFile(const char* path, struct stat* st) {
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Gives the replacement the replaced file's owner and group, where the
// process may set them (root keeps a user's file the user's), else its group
// alone, and then its permission bits. When the group stays the process's
// own (it is no member of the old one), that group gets no more than others
// had. Set-user-ID and set-group-ID are not carried: the replacement is
// written by whoever saves it, and a write into the old file would have
// cleared them as well. The sticky bit means nothing on a regular file. The
// owners come first, so the permission bits never apply to others.
void TakeOwnersAndPermissions(int fd, const struct stat& old) {
    mode_t permissions = old.st_mode & 0777;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        permissions = (permissions & 0707) | ((permissions & 07) << 3);
    fchmod(fd, permissions);
}

// A stream writing to a fresh temporary file beside target, or to target in
// place when no file can be created in its folder; null when neither works.
// An existing target that cannot be opened for writing, or that is not a
// regular file (a device, a FIFO, a folder), also through a link, is never
// written or replaced.
FILE* OpenReplacement(const char* target, const char* removeAfter) {
    size_t length = std::strlen(target);
    if (length == 0 || target[length - 1] == '/' || length > kMaxLookupPathLength) return nullptr;
    auto* w = new PendingWrite;
    // Writing through a link keeps the link and replaces what it points at.
    struct stat st;
    if (lstat(target, &st) == 0 && S_ISLNK(st.st_mode) && realpath(target, w->target) != nullptr) {
    } else {
        std::strcpy(w->target, target);
    }
    // A device or a FIFO is not even opened.
    const bool exists = stat(w->target, &st) == 0;
    const int existing = exists && S_ISREG(st.st_mode) ? OpenExistingFile(w->target, &st) : -1;
    if (exists && existing < 0) {
        delete w;
        return nullptr;
    }
    const char* slash = std::strrchr(w->target, '/');
    int folderLength = slash ? static_cast<int>(slash - w->target + 1) : 0;
    const char* base = w->target + folderLength;
    char folder[PATH_MAX + 1];
    FolderOf(w->target, folder, sizeof folder);
    RemoveStaleTemporaries(folder, base);
    int n = std::snprintf(w->temporary, sizeof w->temporary, "%.*s.~%.*s.XXXXXX", folderLength, w->target,
                          kTemporaryBaseLength, base);
    if (n <= 0 || n >= static_cast<int>(sizeof w->temporary)) {
        if (existing >= 0) close(existing);
        delete w;
        return nullptr;
    }
    w->fd = MakeLockedTemporary(w->temporary);
    if (w->fd >= 0 && existing >= 0) {
        TakeOwnersAndPermissions(w->fd, st);
        close(existing);
    } else if (w->fd >= 0) {
        // The permissions a new file made with fopen would get.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(w->fd, 0666 & ~mask);
    } else if (existing >= 0 && ftruncate(existing, 0) == 0) {
        // No new file can be made in the folder, but the file itself is
        // writable: it is rewritten where it stands.
        fcntl(existing, F_SETFL, fcntl(existing, F_GETFL) & ~O_NONBLOCK);
        w->fd = existing;
        w->inPlace = true;
    } else {
        if (existing >= 0) close(existing);
        delete w;
        return nullptr;
    }
    if (removeAfter != nullptr) std::snprintf(w->removeAfter, sizeof w->removeAfter, "%s", removeAfter);
    cookie_io_functions_t calls = {nullptr, PendingWriteCall, PendingSeekCall, PendingCloseCall};
    FILE* stream = fopencookie(w, "wb", calls);
    if (stream == nullptr) {
        close(w->fd);
        if (!w->inPlace) unlink(w->temporary);
        delete w;
        return nullptr;
    }
    w->stream = stream;
    w->next = g_pendingWrites;
    g_pendingWrites = w;
    return stream;
}

}  // namespace

int GetNoCaseName4Input(const char* path, char* result) {
    if (std::strlen(path) > kMaxLookupPathLength) {
        LogBailOut();
        return 0;
    }
    char copy[1024];
    std::strcpy(copy, path);
    if (FILE* f = std::fopen(copy, "rb")) {
        std::fclose(f);
        std::strcpy(result, copy);
        return 1;
    }
    return FindNameIgnoringCase(copy, result, false);
}

FILE* OpenForWriting(const char* path) {
    // The old file stays until the new one is complete, so the lookup for a
    // case variant passes over the file of exactly this name, as if it were
    // already deleted.
    char found[1024];
    FILE* stream = nullptr;
    bool haveVariant;
    if (std::strlen(path) > kMaxLookupPathLength) {
        LogBailOut();
        haveVariant = false;
    } else {
        haveVariant = FindNameIgnoringCase(path, found, true) == 1;
    }
    if (haveVariant) stream = OpenReplacement(found, path);
    if (stream == nullptr) {
        stream = OpenReplacement(path, nullptr);
        std::printf("ok, write mode - simply fopen now (%d)\n", stream ? 1 : 0);
    }
    if (stream == nullptr) {
        stream = OpenReplacement(path, nullptr);
        if (stream == nullptr) std::printf("can't write to file: %s\n", path);
    }
    return stream;
}

void AbandonWriting(FILE* stream) {
    for (PendingWrite* w = g_pendingWrites; w; w = w->next) {
        if (w->stream == stream) {
            w->abandoned = true;
            return;
        }
    }
}
