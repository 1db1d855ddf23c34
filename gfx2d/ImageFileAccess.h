// How the image readers and writers reach their files.
//
// Reading goes through the case-insensitive lookup (a name that does not
// open is matched against its directory ignoring case); writing goes
// through the runtime's open-for-writing sequence, which rewrites a file
// that exists under the same name in another case and replaces the old
// file only once the new one is complete.
#pragma once

#include <cstdio>

// Size of the name buffers used here (1023 characters and the terminator).
inline constexpr int kImageNameBufferSize = 1024;

// Opens an image file for reading ("rb"); no stream when there is no such
// file or the name is too long for the lookup.
FILE* OpenImageFileForReading(const char* path);
// Opens an image file for reading ("rb") as OpenImageFileForReading finds
// it, without the lookup's log lines: for a second look at a file a reader
// has already opened (and logged). No stream when there is none.
FILE* ReopenImageFileQuietly(const char* path);
// Opens an image file for writing ("wb"). What is written replaces the
// earlier file only when FinishImageFile completes it.
FILE* OpenImageFileForWriting(const char* path);
// Closes a stream from OpenImageFileForWriting. complete false (a write or
// an encoder step failed) drops what was written and leaves any earlier
// file of that name as it was. True when the file was written whole.
bool FinishImageFile(FILE* stream, bool complete);
