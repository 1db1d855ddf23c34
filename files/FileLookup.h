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

// Opens path for writing anew ("wb"): a file whose name differs from path
// only in case is rewritten instead of a second one being made. What is
// written goes to a temporary file ".~NAME.XXXXXX" in the same folder, which
// fclose renames over the target once every write went through (and then
// makes the rename durable); until then, and whenever a write fails, the
// previous file stays as it was. Temporary files of the target left by a
// killed process are removed. A link is written through: what it points at
// is replaced. When no file can be created in the folder, an existing file
// is rewritten in place. The new file takes the old one's permission bits
// (read, write and execute of owner, group and others; no set-ID bits) and
// its owner and group where the process may set them (else its group alone;
// where not even that, the process's group gets what others had); a file made anew gets the mode fopen would give. A file that cannot be
// opened for writing (read-only, for anyone but root) is neither written nor
// replaced, and neither is a target that is not a regular file (a device, a
// FIFO, a folder). Null when nothing can be written, after the log lines.
FILE* OpenForWriting(const char* path);

// Makes a stream from OpenForWriting drop what was written: its fclose then
// leaves the previous file untouched. Other streams are left alone.
void AbandonWriting(FILE* stream);
