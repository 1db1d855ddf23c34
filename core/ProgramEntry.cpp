/*
 * Builds the process command line and does the start-up that the translated program's StartProgram
 * begins with. RunMain gathers the arguments and hands them to StartProgram; StartEngineForProgram
 * stores the command line again, fixes the settings, starts the engine and then clears the error
 * record.
 */
#include "core/ProgramEntry.h"

#include "core/Engine.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "core/StaticOrder.h"

int RunMain(int argc, char** argv) {
    // Each argument, argv[0] included, is followed by one blank, so the arguments "game" and "a"
    // give "game a " with a trailing space.
    for (int i = 0; i < argc; ++i) {
        CommandLine += argv[i];
        CommandLine += " ";
    }
    StartProgram(nullptr, 0, CommandLine.CStr(), 0);
    return 0;
}

void StartEngineForProgram(void* platform, const char* commandLine, const char* projectName) {
    CommandLine = commandLine;

    g_projectSettings.screenWidth = 320;
    g_projectSettings.screenHeight = 240;
    g_projectSettings.framesPerSecond = 60;
    g_projectSettings.inputOption = 1;
    g_projectSettings.fullScreen = 0;
    g_projectSettings.screenOption = 0;
    g_projectSettings.debugReport = 0;

    // The result of InitEngine is not looked at.
    InitEngine(platform, 0, CommandLine.GetBuffer(256), 0, projectName);

    // These are cleared after InitEngine, so any error recorded during engine start-up is dropped.
    g_runtimeError.currentLine = 0;
    g_runtimeError.errorLine = 0;
    g_runtimeError.errorCode = 0;
}
