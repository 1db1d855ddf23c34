// Putting a file's new content into the file where it stands, for a save
// in a folder where no file can be made to replace it: what is written is
// held in memory until the stream closes, and the file's old content is put
// back when the new one cannot go in whole.
#pragma once

#include "files/MappedBuffer.h"

// fsync of fd; true also where the file system keeps nothing to sync.
bool Synced(int fd);

// Puts content (from the file's start) into the file open as fd (for
// reading and writing) in place of what it holds, and syncs it. True when
// the file then holds content; false when it holds its old content again.
//
// Refused before anything is written (errno EFBIG) when the new or the old
// content is larger than the process's file-size limit (RLIMIT_FSIZE): no
// write then passes the limit, putting the old content back included, so
// the kill such a write brings (SIGXFSZ) never comes.
//
// Memory: the old bytes the new content covers are read first, into memory
// mapped for them; once the new content is on disk its memory is given
// back, and only then, when the file shrinks, is the rest of the old
// content read, before the file is cut. At most the new content and the old
// bytes it covers, or the old content alone, are held at once, whichever is
// more. Memory running out gives false, the old content whole.
//
// A write or sync that fails puts the old content back. Only a kill while
// the new content goes in, or the old comes back, leaves the file between
// the two.
bool RewriteInPlace(int fd, MappedBuffer* content);
