/*
 * Stubs the movie commands: each one prints the same notice and does nothing else.
 */
#include "input_sound/MovieCommands.h"

#include <cstdio>

namespace {
void PrintNotice() { std::puts("PLAYMOVIE + LOOPMOVIE only on Win32"); }
}  // namespace

void PLAYMOVIE(const StringValue&) { PrintNotice(); }
void LOOPMOVIE(const StringValue&) { PrintNotice(); }

double ReportMovieUnsupported() {
    PrintNotice();
    return 0.0;
}
