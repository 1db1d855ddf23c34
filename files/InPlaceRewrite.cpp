/*
 * Rewrites an open file's content where it stands and restores the old bytes when that fails.
 * RewriteInPlace checks sizes, saves the old bytes the new content overlaps, then writes and syncs
 * the new content. For a shrinking file it saves the remaining old tail before truncating, and
 * PutBack uses what was saved to undo a failed step.
 */
#include "files/InPlaceRewrite.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// Moves all of size bytes at offset with transfer (pread or pwrite); false
// when a call fails or, reading, the file ends first.
template <typename Buffer, typename Transfer>
bool AllAt(Transfer transfer, int fd, Buffer* buffer, size_t size, off_t offset) {
    // A zero return counts as failure: for pread it means the file ended before size bytes came.
    for (size_t done = 0; done < size;) {
        const ssize_t n = transfer(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAt(int fd, const char* buffer, size_t size, off_t offset) { return AllAt(pwrite, fd, buffer, size, offset); }

bool ReadAt(int fd, char* buffer, size_t size, off_t offset) { return AllAt(pread, fd, buffer, size, offset); }

bool WithinFileSizeLimit(uintmax_t size) {
    rlimit limit;
    // A limit that cannot be read is treated as no limit.
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur;
}

// Puts the first count bytes of old back and gives the file its old size.
void PutBack(int fd, const MappedBuffer& old, size_t count, off_t oldSize) {
    WriteAt(fd, old.Data(), count, 0);
    ftruncate(fd, oldSize);
    Synced(fd);
}

}  // namespace

bool Synced(int fd) { return fsync(fd) == 0 || errno == EINVAL; }

bool RewriteInPlace(int fd, MappedBuffer* content) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    const uintmax_t oldLength = static_cast<uintmax_t>(st.st_size);
    const size_t newSize = content->Size();
    // The larger size is checked because PutBack may write the whole old content back: with an old
    // file of 10 bytes and new content of 4, the limit must allow 10.
    if (!WithinFileSizeLimit(std::max<uintmax_t>(oldLength, newSize))) {
        errno = EFBIG;
        return false;
    }
    if (oldLength > SIZE_MAX) {
        errno = ENOMEM;
        return false;
    }
    const size_t oldSize = static_cast<size_t>(oldLength);
    const size_t covered = std::min(oldSize, newSize);
    MappedBuffer old;
    if (!old.Extend(covered)) {
        errno = ENOMEM;
        return false;
    }
    if (!ReadAt(fd, old.Data(), covered, 0)) return false;
    if (!WriteAt(fd, content->Data(), newSize, 0) || !Synced(fd)) {
        PutBack(fd, old, covered, st.st_size);
        return false;
    }
    // Freed before the tail is read, so the new content and the whole old content are never held
    // together.
    content->Release();
    if (oldSize <= newSize) return true;
    // With an old file of 10 bytes and new content of 4, bytes 4 to 9 go to offset 4 of old, so a
    // failed truncate can put all 10 back.
    if (!old.Extend(oldSize) || !ReadAt(fd, old.Data() + newSize, oldSize - newSize, static_cast<off_t>(newSize))) {
        PutBack(fd, old, covered, st.st_size);
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(newSize)) == 0 && Synced(fd)) return true;
    PutBack(fd, old, oldSize, st.st_size);
    return false;
}
