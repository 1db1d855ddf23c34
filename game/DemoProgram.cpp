// Stand-in program until the game lands: starts and ends.
#include "core/ProgramEntry.h"
#include "core/RuntimeError.h"

int StartProgram(void*, int, const char* commandLine, int) {
    CommandLine = commandLine;
    EndProgram();
}
