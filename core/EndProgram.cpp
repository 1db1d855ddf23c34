// The ways a program ends: END, runtime errors, the exit combination and
// any exit of the process all come here; ExecuteProgram hands over to
// another program instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/ExecutableDirectory.h"
#include "core/ExitWriteBack.h"
#include "core/NumberConversion.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "core/StringValue.h"
#include "platform/Launcher.h"

void EndProgramAtExit();

namespace {

// Set while the process runs its exit handlers: the end sequence must then
// return instead of calling exit a second time.
bool g_inExitHandlers = false;

EndProgramHook g_endProgramHook = nullptr;

// Replaces the process by file (argv0 as its only argument); returns when
// that failed. What the exit handlers would write is written first, when
// there is something to start.
void TryReplaceProcess(const char* file, const char* argv0) {
    if (platform::CanExecute(file)) RunWriteBacks();
    platform::ReplaceProcess(file, argv0);
}

// Everything EndProgram does before its exit.
void EndSequence() {
    ShutdownRuntime();

    if (g_projectSettings.debugReport) {
        std::puts("-End On Line");
        std::printf("%d\n", NumberToInt(g_runtimeError.errorCode));
        std::printf("%d\n", NumberToInt(g_runtimeError.errorLine - 1));
        std::printf("%d\n", NumberToInt(g_runtimeError.currentLine));
        std::printf("%d\n", NumberToInt(g_runtimeError.debugPosition));
    }

    StringValue directory = FindExecutableDirectory();
    ChangeDirectoryLogged(directory.CStr());
    platform::ShellCommand("sync");

    for (const platform::LauncherTry& attempt : platform::kLauncherTries) {
        TryReplaceProcess(attempt.file, attempt.argv0);
    }
    ChangeDirectoryLogged(platform::kLauncherSystemDir);
    TryReplaceProcess(platform::kLauncherSystemTry.file, platform::kLauncherSystemTry.argv0);

    // No launcher started: the exit handlers and static destructors run in
    // the executable's directory, where the program's files are.
    // (A failure leaves the current directory as it is.)
    int changedBack = chdir(directory.CStr());
    (void)changedBack;

    std::puts("exit");
    std::fflush(stdout);
}

}  // namespace

void SetEndProgramHook(EndProgramHook hook) { g_endProgramHook = hook; }

void EndProgram() {
    if (g_endProgramHook != nullptr && !g_inExitHandlers) g_endProgramHook();
    EndSequence();
    if (g_inExitHandlers) {
        // Reached from a static destructor or another exit handler: exit
        // cannot be called again, so leave at once.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    std::exit(0);
}

// Registered with atexit by InitEngine. When the program ended through
// EndProgram this is its second run: the services are gone, so it prints
// "shutdown", the directory lines and "exit", and the remaining handlers and
// static destructors follow.
void EndProgramAtExit() {
    g_inExitHandlers = true;
    EndSequence();
}

void EndNormally() {
    RecordRuntimeError(kErrorNone);
    EndProgram();
}

void ExecuteProgram(const StringValue& path) {
    ShutdownRuntime();
    TryReplaceProcess(path.CStr(), path.CStr());
    std::printf("failed to call: %s\n", path.CStr());
    EndNormally();
}
