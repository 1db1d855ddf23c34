// The log line for a data file that is there but cannot be decoded (a broken
// or unsupported picture or sound), so that a program left without one of
// its pictures or sounds says why.
#pragma once

// Prints "<kind>: failed to decode file: <path> (<reason>)" on standard
// output, the first time only for each path in the process's life.
void LogDecodeFailure(const char* kind, const char* path, const char* reason);
