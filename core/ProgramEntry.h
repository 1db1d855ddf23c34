// Program entry: the command line and the hand-over to the translated program.
#pragma once

#include "core/StringValue.h"

extern StringValue CommandLine;

// The process entry's work: every argument followed by one blank goes into
// CommandLine, then StartProgram runs. Returns 0.
int RunMain(int argc, char** argv);

// Provided by the translated program (game/); never returns normally.
int StartProgram(void* platform, int unused1, const char* commandLine, int unused2);
