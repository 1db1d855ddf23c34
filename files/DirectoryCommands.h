// The game language's commands on directories and whole files. They work on
// plain files only, never on data-archive entries.
#pragma once

#include "core/GrowList.h"
#include "core/StringValue.h"

class StringArray;

// Lists the current directory: every directory (with "." and "..") whatever
// the pattern, then the other entries that match it, each in listing order.
// Returns 65536 x directories + files.
double ListDirectory(const StringValue& pattern, StringArray& array);
// The two lists ListDirectory stores.
void CollectDirectoryListing(const char* pattern, GrowList<StringValue>& directories,
                             GrowList<StringValue>& files);

// "*" matches any run, "?" one character other than ".", letters ignore case.
int MatchWildcard(const char* pattern, const char* name);
int IsDirectory(const char* path);
double ChangeDirectory(const StringValue& path);
// The working directory ending in "/"; "/" when it cannot be had.
StringValue GetWorkingDirectory();
double FileExists(const StringValue& name);
// The file's length in bytes, 0 when it cannot be opened.
double QueryFileSize(const StringValue& name);
// Deletes the file or empty directory of exactly that name.
void RemoveFile(const StringValue& name);
// Copies a file; a copy onto itself does nothing, and a failed copy leaves
// the destination as it was.
void CopyFileContents(const StringValue& source, const StringValue& destination);
void ConvertBackslashes(StringValue& text);
