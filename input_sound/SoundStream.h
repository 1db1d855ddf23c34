// The stream the mixer reads a checked sound from: a few bytes built in
// memory (a canonical header, or nothing) followed by one range of a file
// that a reader of input_sound/ has walked and checked. The file's range is
// read as the mixer asks for it, so a long piece of music costs no more
// memory than its header, and the mixer never sees the rest of the file.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Takes the open file (the one the reader checked) and returns a stream of
// prefix followed by the length bytes of the file from offset on. Null, with
// the file closed, when prefix and range together reach kMaxSoundStreamBytes
// (SDL's stream offsets are ints). The stream reads only, seeks within its
// own bytes (SET, CUR, END), and is the caller's: SDL_RWclose closes the file
// and frees it. A file that shrinks under it reads short, as a file stream
// would.
SDL_RWops* OpenSoundStream(FILE* file, std::string prefix, uint64_t offset, uint64_t length);
