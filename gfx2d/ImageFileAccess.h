// How the image readers and writers reach their files.
//
// Reading goes through the case-insensitive lookup (a name that does not
// open is matched against its directory ignoring case); writing goes
// through the runtime's open-for-writing sequence, which rewrites a file
// that exists under the same name in another case.
#pragma once

#include <cstdio>

// Size of the name buffers used here (1023 characters and the terminator).
inline constexpr int kImageNameBufferSize = 1024;

// Opens an image file for reading ("rb"); no stream when there is no such
// file or the name is too long for the lookup.
FILE* OpenImageFileForReading(const char* path);
// Opens an image file for writing ("wb"), replacing any earlier file.
FILE* OpenImageFileForWriting(const char* path);
// Deletes the file that OpenImageFileForWriting (path) created, after its
// stream has been closed: used to drop a partly written picture.
void RemoveWrittenImageFile(const char* path);
