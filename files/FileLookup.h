// Finding data files whatever their letter case, and creating files safely.
#pragma once

#include <cstdio>

// The longest path the lookup accepts, in bytes (paths are held in 1024-byte
// buffers; the lookup also builds "./" and a name in one).
constexpr size_t kMaxLookupPathLength = 1021;

// 1 when path opens for reading as given, or when its directory holds an
// entry whose name equals the path's last component ignoring case; result
// then holds that path (the same length as path; result may be path's own
// buffer). 0 otherwise, result unchanged. Writes the lookup's log lines.
int GetNoCaseName4Input(const char* path, char* result);

// The name GetNoCaseName4Input finds for path when path is there or its
// directory holds a variant (1, result as there), without its log lines:
// for a second look at a file already looked up.
int FindNoCaseNameQuietly(const char* path, char* result);

// Opens path for writing anew ("wb"). Null when nothing can be written,
// after the log lines ("... simply fopen now (0)", "can't write to file").
// A save of the exact name is tried twice (the first try is refused when
// another program swaps the file as it is looked at); the line "... simply
// fopen now (N)" follows both and says whether a stream came (1) or not (0).
//
// Which file: a file whose name differs from path only in case is rewritten
// instead of a second one being made, and a file of the exact name beside
// it is then removed; but only when the process could write that file too,
// else the exact name alone is saved. A variant that may not be written
// refuses the save: no file of the exact name is made beside it. A link is
// written through: what it points at is replaced.
//
// Refused: a file that cannot be opened for writing (its permissions or
// access list, for anyone but root; the immutable or append-only flag; a
// read-only file system) is neither written nor replaced, and neither is a
// target that is not a regular file (a device, a FIFO, a folder). A running
// program, which no open for writing takes, is replaced all the same.
//
// How: what is written goes to a temporary file ".~NAME.XXXXXX" in the same
// folder, which fclose renames over the target once every write went through
// (and then makes the rename durable). Until then, whenever a write fails,
// and when the process is killed at any moment, the previous file stays as
// it was. Temporary files of the target left by a killed process are
// removed. The stream never holds the target open for writing, so a program
// being saved over can still be started while the stream is open.
//
// In place: when no file can be created in the folder, an existing file the
// process may read and write is rewritten where it stands. What is written
// is held in memory until fclose, which puts it into the file and, when a
// write fails, puts the old content back and reports the failure (the
// memory this takes: InPlaceRewrite.h). fclose also reports a failure, the
// old content kept, when memory runs out, when the new or the old content
// is larger than the file-size limit (RLIMIT_FSIZE: nothing is written, so
// no SIGXFSZ comes), and when, since the stream opened, the file was
// removed or replaced or the process may no longer read and write it. Only
// a kill during that final write leaves the file part old and part new.
//
// The replacement: fclose replaces what the name holds then, looked at as
// when the stream opened. The file opened, or another regular file the
// process could write put in its place since (renamed over it), gives the
// replacement its owner and group, where the process may set them (else the
// group alone; where not even that, the process's group gets what others
// had), its access list (not carried with a group that could not be kept;
// the group then gets no more than the owning group's own entry allowed)
// and its permission bits (read, write and execute of owner, group and
// others; no set-ID bits), as it has them then. Where there is no file (or
// a link to nothing), as for a file made anew, the replacement gets the
// mode fopen would give. Anything else there (a file the process may not
// write, a link, a device, a folder), and a folder that was renamed, is not
// replaced: fclose reports the failure and removes the temporary file.
FILE* OpenForWriting(const char* path);

// Makes a stream from OpenForWriting drop what was written: its fclose then
// leaves the previous file untouched. Other streams are left alone.
void AbandonWriting(FILE* stream);
