// The program entry of the game: the project's settings, the engine, then
// the game's main program.
#include "core/Engine.h"
#include "core/ProgramEntry.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "game/GameMain.h"

int StartProgram(void* platform, int, const char* commandLine, int) {
    CommandLine = commandLine;

    g_projectSettings.screenWidth = 320;
    g_projectSettings.screenHeight = 240;
    g_projectSettings.framesPerSecond = 60;
    g_projectSettings.inputOption = 1;
    g_projectSettings.fullScreen = 0;
    g_projectSettings.screenOption = 0;
    g_projectSettings.debugReport = 0;

    InitEngine(platform, 0, CommandLine.GetBuffer(256), 0, "TALVORX7");

    g_runtimeError.currentLine = 0;
    g_runtimeError.errorLine = 0;
    g_runtimeError.errorCode = 0;

    GameMain();
    EndProgram();
}
