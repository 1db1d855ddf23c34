// Program entry: the command line and the hand-over to the translated program.
#pragma once

#include "core/StringValue.h"

extern StringValue CommandLine;

// The process entry's work: every argument followed by one blank goes into
// CommandLine, then StartProgram runs. Returns 0.
int RunMain(int argc, char** argv);

// The fixed first steps of every translated program's StartProgram: keeps
// the command line, sets the project settings (320 x 240, 60 frames per
// second, input option 1, windowed, no debug report), starts the engine with
// the project name and clears the runtime error record.
void StartEngineForProgram(void* platform, const char* commandLine, const char* projectName);

// Provided by the translated program (game/); never returns normally.
int StartProgram(void* platform, int unused1, const char* commandLine, int unused2);
