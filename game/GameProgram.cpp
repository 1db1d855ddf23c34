// The program entry of the game: the project's settings, the engine, then
// the game's main program.
#include "core/ProgramEntry.h"
#include "core/RuntimeError.h"
#include "game/GameMain.h"

int StartProgram(void* platform, int, const char* commandLine, int) {
    StartEngineForProgram(platform, commandLine, "TALVORX7");
    GameMain();
    EndProgram();
}
