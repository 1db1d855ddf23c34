// The directory of the running executable, shared by start-up and the end
// of the program.
#pragma once

#include "core/StringValue.h"

// The directory of the running executable, without a trailing separator.
// Prints "get pid", "read link" and one of the exe-path lines.
StringValue FindExecutableDirectory();

// The same, reading the given link in place of "/proc/<pid>/exe"; prints
// from "read link" on. A link that cannot be read falls back to the
// environment variable "_" made absolute, else to "./".
StringValue FindExecutableDirectoryFromLink(const char* linkPath);

// The executable's own path as the last lookup found it, before the cut
// ("./" when it found nothing). Served archives are appended to it.
const char* LastExecutablePath();

// Cuts text at its last '/' or '\' after the first character (that
// character and everything after it go); a text with no such separator
// stays whole.
void CutAtLastSeparator(char* text);

// chdir to directory and print "chdir(\"%s\") = %d\n" with 1 for success,
// 0 for failure. Returns whether it succeeded.
bool ChangeDirectoryLogged(const char* directory);
