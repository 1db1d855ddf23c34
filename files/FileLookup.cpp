#include "files/FileLookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "files/AccessList.h"
#include "files/InPlaceRewrite.h"
#include "files/MappedBuffer.h"

namespace {

void LogBailOut() { std::printf("GetNoCaseName4Input - bailing out\n"); }

// The lookup's fallback: the directory of path is listed and searched for an
// entry equal to its last component ignoring case, with the log lines of a
// miss or a find when logged. With skipExact, an entry equal to it exactly
// is passed over (the writer treats the file as already gone).
int FindNameIgnoringCase(const char* path, char* result, bool skipExact, bool logged = true) {
    if (logged) std::printf("fopen(\"%s\", \"rb\") failed.\n", path);
    char directory[1024];
    const char* name;
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr) {
        if (logged) std::printf("internal error: relative pathname and non-matching case sensitivity\n");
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
        if (logged) {
            std::printf("cannot read directory %s - watch case sensitivity for directory names!\n",
                        directory);
            LogBailOut();
        }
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
        if (logged) LogBailOut();
        return 0;
    }
    if (logged) std::printf("can open(\"%s\") luckily\n", found);
    std::strcpy(result, found);
    return 1;
}

// A write in progress: the temporary file and where it goes when complete,
// or the target itself when it is rewritten in place. No descriptor it
// holds is open for writing the target: a program open for writing cannot
// be started.
struct PendingWrite {
    int fd = -1;      // the temporary file; -1 when the target is rewritten in place
    int old = -1;     // describes the file opened (its owners and mode are read at close); -1 when there is none
    int folder = -1;  // the folder of the temporary file and the target
    bool failed = false;
    bool abandoned = false;
    bool inPlace = false;   // no temporary file: content goes into the target at close
    MappedBuffer content;   // in place: what was written, held until the stream closes
    size_t position = 0;    // in place: where in content the next write goes
    char temporary[1100] = {};
    char target[PATH_MAX + 1] = {};
    char removeAfter[1024] = {};  // the exact-case file the new one replaces
    dev_t removeDevice = 0;       // ... as it was looked at when the stream opened
    ino_t removeInode = 0;
    FILE* stream = nullptr;
    PendingWrite* next = nullptr;

    ~PendingWrite() {
        for (int descriptor : {fd, old, folder})
            if (descriptor >= 0) close(descriptor);
    }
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

// The last component of path.
const char* BaseOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The permissions fopen would give a file made anew.
mode_t FreshMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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

// The cookie calls are made from the C library's own code: nothing may be
// thrown out of them.
ssize_t PendingWriteCall(void* cookie, const char* buffer, size_t size) {
    auto* w = static_cast<PendingWrite*>(cookie);
    if (w->inPlace) {
        const size_t end = w->position + size;
        if (end < w->position || !w->content.Extend(end)) {
            w->failed = true;
            errno = ENOMEM;
            return -1;
        }
        std::memcpy(w->content.Data() + w->position, buffer, size);
        w->position = end;
        return static_cast<ssize_t>(size);
    }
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
    if (w->inPlace) {
        off64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<off64_t>(w->position)
                                            : static_cast<off64_t>(w->content.Size());
        if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || base + *offset < 0) {
            errno = EINVAL;
            return -1;
        }
        *offset += base;
        w->position = static_cast<size_t>(*offset);
        return 0;
    }
    off64_t r = lseek64(w->fd, *offset, whence);
    if (r < 0) return -1;
    *offset = r;
    return 0;
}

// Gives the replacement fd the owner, group, access list and permission bits
// that the replaced file (open as old) has now. The owner and group where the
// process may set them (root keeps a user's file the user's), else the group
// alone. When the group stays the process's own (it is no member of the old
// one), that group gets no more than others had, and the access list is not
// carried. Where the list is not carried, the group bits are those of the
// owning group's own entry: no user or group gains access. Set-user-ID and
// set-group-ID are not carried: the replacement is another program, written
// by whoever saves it, and is not made to run as the old file's owner or
// group. The sticky bit means nothing on a regular file. The owners come
// first, so the permission bits never apply to others. A list that memory
// cannot hold is taken as one that could not be read.
void TakeOwnersAndPermissions(int fd, int old) {
    struct stat st;
    if (fstat(old, &st) != 0) return;  // the temporary file stays private (0600)
    std::string list;
    bool listRead;
    try {
        listRead = ReadAccessList(old, &list);
    } catch (const std::bad_alloc&) {
        listRead = false;
    }
    mode_t permissions = st.st_mode & 0777;
    const bool groupKept =
        fchown(fd, st.st_uid, st.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
    if (!listRead || !groupKept || !WriteAccessList(fd, list)) {
        WriteAccessList(fd, std::string());
        permissions = PermissionsWithoutList(list, permissions);
        // A list that could not be read may have hidden the group's own bits.
        if (!listRead) permissions &= 0707 | ((permissions & 07) << 3);
    }
    if (!groupKept) permissions = (permissions & 0707) | ((permissions & 07) << 3);
    fchmod(fd, permissions);
}

// A descriptor of the file at path, not through a link, that does not
// hold it open for writing: read-only, or naming it alone where the process
// may not read it.
int OpenDescriptor(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) fd = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

// Whether the regular file at path, not through a link, can be opened so
// (flags: O_WRONLY, or O_RDWR to read it too), without changing it, and is
// still the file looked was (same device and inode); a descriptor that
// describes it (OpenDescriptor) then, -1 when not (no permission, a flag, a
// read-only file system, another file). The open itself is the test: it
// answers as the kernel answers the caller's own open, with access lists,
// capabilities (root may write a read-only file) and attributes; it is
// closed at once.
//
// A running program refuses every open for writing (ETXTBSY), though a
// rename may replace it. The kernel says so only after the permissions,
// access lists, the immutable and append-only flags and the mount allowed
// the write; faccessat asks them once more without an open. Such a program
// counts as writable for O_WRONLY.
int HoldWritableFile(const char* path, const struct stat& looked, int flags) {
    const int writable = open(path, flags | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (writable < 0 && !(errno == ETXTBSY && flags == O_WRONLY &&
                          faccessat(AT_FDCWD, path, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0))
        return -1;
    int held = OpenDescriptor(path);
    struct stat st, opened;
    if (held >= 0 && (fstat(held, &st) != 0 || !S_ISREG(st.st_mode) || !SameFile(st, looked) ||
                      (writable >= 0 && (fstat(writable, &opened) != 0 || !SameFile(st, opened))))) {
        close(held);
        held = -1;
    }
    if (writable >= 0) close(writable);
    return held;
}

// Gives the temporary file the owners and mode that go with what the
// target's name holds as the stream closes, looked at as when it opened: the
// file then opened (its owners, access list and mode as they are now);
// another regular file the process could write, put there since (by a
// rename, say); nothing, or a link to nothing: the mode fopen would give.
// False, and the target is not replaced, for anything else: a file the
// process may not write, a link, a device, a folder.
bool TakeWhatTheNameHolds(PendingWrite* w) {
    struct stat now, pointed;
    if (lstat(w->target, &now) != 0 || (S_ISLNK(now.st_mode) && stat(w->target, &pointed) != 0)) {
        if (errno != ENOENT) return false;
        fchmod(w->fd, FreshMode());
        return true;
    }
    struct stat opened;
    if (w->old >= 0 && fstat(w->old, &opened) == 0 && SameFile(now, opened)) {
        TakeOwnersAndPermissions(w->fd, w->old);
        return true;
    }
    if (!S_ISREG(now.st_mode)) return false;
    const int other = HoldWritableFile(w->target, now, O_WRONLY);
    if (other < 0) return false;
    TakeOwnersAndPermissions(w->fd, other);
    close(other);
    return true;
}

// Whether the target's folder is still named as it was when the stream
// opened: a folder moved since takes no replacement.
bool FolderStays(const PendingWrite* w) {
    char folder[PATH_MAX + 1];
    FolderOf(w->target, folder, sizeof folder);
    struct stat named, held;
    return stat(folder, &named) == 0 && fstat(w->folder, &held) == 0 && SameFile(named, held);
}

// Renames the complete temporary file over the target; false when it does
// not replace it.
bool ReplaceTarget(PendingWrite* w) {
    return FolderStays(w) && TakeWhatTheNameHolds(w) && Synced(w->fd) &&
           renameat(w->folder, BaseOf(w->temporary), w->folder, BaseOf(w->target)) == 0;
}

// Puts what was written into the target where it stands, when the name
// still holds the file opened and the process may still read and write it.
bool FinishInPlace(PendingWrite* w) {
    const int fd = open(w->target, O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat now, opened;
    bool done = fstat(fd, &now) == 0 && fstat(w->old, &opened) == 0 && SameFile(now, opened) &&
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 && RewriteInPlace(fd, &w->content);
    if (close(fd) != 0) done = false;
    return done;
}

int PendingCloseCall(void* cookie) {
    auto* w = static_cast<PendingWrite*>(cookie);
    const bool complete = !w->abandoned && !w->failed;
    int result = w->failed ? -1 : 0;
    // The temporary file is renamed or removed while its lock is still held
    // (its descriptor is closed last), so another writer's clean-up never
    // takes it in between.
    if (w->inPlace) {
        if (complete && !FinishInPlace(w)) result = -1;
    } else if (complete && ReplaceTarget(w)) {
        if (close(w->fd) != 0) result = -1;
        w->fd = -1;
        fsync(w->folder);  // the rename lasts through a power cut
    } else {
        unlinkat(w->folder, BaseOf(w->temporary), 0);
        if (!w->abandoned) result = -1;
    }
    if (result == 0 && !w->abandoned && w->removeAfter[0] != 0) {
        // A file of the exact name would otherwise hide the one just written
        // from later lookups. Only the file that was found writable at open
        // goes; on a file system that ignores case both names are one file,
        // which stays.
        struct stat a, b;
        if (lstat(w->removeAfter, &a) == 0 && a.st_dev == w->removeDevice && a.st_ino == w->removeInode &&
            stat(w->target, &b) == 0 && !SameFile(a, b))
            std::remove(w->removeAfter);
    }
    Unlink(w);
    delete w;
    return result;
}

// A stream writing to a fresh temporary file beside target, or into target
// in place (at close) when no file can be created in its folder; null when
// neither works. An existing target that cannot be opened for writing, or
// that is not a regular file (a device, a FIFO, a folder), also through a
// link, is never written or replaced. removeAfter (with what lstat said of
// it) names a file to remove once the stream is closed.
FILE* OpenReplacement(const char* target, const char* removeAfter, const struct stat* removeStat) {
    size_t length = std::strlen(target);
    if (length == 0 || target[length - 1] == '/' || length > kMaxLookupPathLength) return nullptr;
    auto* w = new PendingWrite;
    // Writing through a link keeps the link and replaces what it points at.
    struct stat st;
    if (lstat(target, &st) == 0 && S_ISLNK(st.st_mode) && realpath(target, w->target) != nullptr) {
    } else {
        std::strcpy(w->target, target);
    }
    // A device or a FIFO is not even opened; the file opened is the one
    // looked at, not a link put in its place since.
    bool exists = lstat(w->target, &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // A link to nothing is replaced as a missing file would be made.
        struct stat pointed;
        exists = stat(w->target, &pointed) == 0;
    }
    w->old = exists && S_ISREG(st.st_mode) ? HoldWritableFile(w->target, st, O_WRONLY) : -1;
    if (exists && w->old < 0) {
        delete w;
        return nullptr;
    }
    const char* base = BaseOf(w->target);
    const int folderLength = static_cast<int>(base - w->target);
    char folder[PATH_MAX + 1];
    FolderOf(w->target, folder, sizeof folder);
    w->folder = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (w->folder < 0) w->folder = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (w->folder < 0) {
        delete w;
        return nullptr;
    }
    RemoveStaleTemporaries(folder, base);
    int n = std::snprintf(w->temporary, sizeof w->temporary, "%.*s.~%.*s.XXXXXX", folderLength, w->target,
                          kTemporaryBaseLength, base);
    if (n > 0 && n < static_cast<int>(sizeof w->temporary)) w->fd = MakeLockedTemporary(w->temporary);
    if (w->fd >= 0 && w->old < 0) {
        fchmod(w->fd, FreshMode());
    } else if (w->fd < 0 && w->old >= 0) {
        // No new file can be made in the folder, but the file itself may be
        // read and written: what is written is put into it where it stands
        // at close, which reads it first to put it back if a write fails.
        close(w->old);
        w->old = HoldWritableFile(w->target, st, O_RDWR);
        w->inPlace = w->old >= 0;
    }
    if (w->fd < 0 && !w->inPlace) {
        delete w;
        return nullptr;
    }
    if (removeAfter != nullptr) {
        std::snprintf(w->removeAfter, sizeof w->removeAfter, "%s", removeAfter);
        w->removeDevice = removeStat->st_dev;
        w->removeInode = removeStat->st_ino;
    }
    cookie_io_functions_t calls = {nullptr, PendingWriteCall, PendingSeekCall, PendingCloseCall};
    FILE* stream = fopencookie(w, "wb", calls);
    if (stream == nullptr) {
        if (!w->inPlace) unlinkat(w->folder, BaseOf(w->temporary), 0);
        delete w;
        return nullptr;
    }
    w->stream = stream;
    w->next = g_pendingWrites;
    g_pendingWrites = w;
    return stream;
}

// True when path names a regular file (not a link) that the process could
// write; st then describes it.
bool WritableFile(const char* path, struct stat* st) {
    if (lstat(path, st) != 0 || !S_ISREG(st->st_mode)) return false;
    const int fd = HoldWritableFile(path, *st, O_WRONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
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

int FindNoCaseNameQuietly(const char* path, char* result) {
    if (std::strlen(path) > kMaxLookupPathLength) return 0;
    if (FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
        std::strcpy(result, path);
        return 1;
    }
    return FindNameIgnoringCase(path, result, false, false);
}

FILE* OpenForWriting(const char* path) {
    // The old file stays until the new one is complete, so the lookup for a
    // case variant passes over the file of exactly this name, as if it were
    // already deleted.
    char found[1024];
    FILE* stream = nullptr;
    // A variant that may not be written refuses the save: no file of the
    // exact name is made beside it.
    bool refused = false;
    if (std::strlen(path) > kMaxLookupPathLength) {
        LogBailOut();
    } else if (FindNameIgnoringCase(path, found, true) == 1) {
        // The file of the exact name goes once the variant is written, so
        // the variant is taken only when the process could write that file
        // too; else the exact name alone is saved (or refused).
        struct stat exact;
        const bool exactExists = lstat(path, &exact) == 0;
        if (!exactExists) {
            stream = OpenReplacement(found, nullptr, nullptr);
            refused = stream == nullptr;
        } else if (WritableFile(path, &exact)) {
            stream = OpenReplacement(found, path, &exact);
        }
    }
    if (stream == nullptr) {
        // A second try: the first is refused when another program swaps
        // the file while it is looked at (its save renames a new one over
        // it). The log line tells how both went.
        if (!refused) stream = OpenReplacement(path, nullptr, nullptr);
        if (stream == nullptr && !refused) stream = OpenReplacement(path, nullptr, nullptr);
        std::printf("ok, write mode - simply fopen now (%d)\n", stream ? 1 : 0);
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
