// A program for the life-cycle tests: the fixed start of a translated
// program, then the scenario named by its first argument in place of the
// game's main program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/ExitWriteBack.h"
#include "core/ProgramEntry.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "core/StaticOrder.h"
#include "core/StringValue.h"
#include "core/TimerCommands.h"
#include "files/FileChannel.h"
#include "files/IniStore.h"
#include "files/LineFile.h"

namespace {

// Static objects that say when they are built and destroyed; written in the
// opposite of their places' order, which must not matter.
struct Announcer {
    // Only the pointer is kept; every name passed is a string literal that outlives the object.
    const char* name;
    explicit Announcer(const char* n) : name(n) { std::printf("%s built\n", name); }
    ~Announcer() {
        std::printf("%s gone\n", name);
        // The line is flushed at once, so it reaches the output even if nothing flushes stdout
        // after this destructor runs.
        std::fflush(stdout);
    }
};
Announcer g_gameArrays GP2X_STATIC_ORDER(kStaticOrderGame)("game arrays");
Announcer g_display GP2X_STATIC_ORDER(kStaticOrderDisplay)("display");

// Each space ends a word, so args[1] is the text between the first and second space, and two
// spaces in a row give an empty word.
std::vector<std::string> Arguments() {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = CommandLine.CStr(); *p; ++p) {
        if (*p == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += *p;
        }
    }
    return words;
}

void WriteBackMarker() {
    std::puts("write back");
    if (FILE* f = std::fopen("writeback.txt", "wb")) {
        std::fputs("written\n", f);
        std::fclose(f);
    }
}

// The scenarios are tried in turn; a name that none matches prints "unknown scenario" and ends
// normally.
[[noreturn]] void RunScenario() {
    std::vector<std::string> args = Arguments();
    std::string scenario = args.size() > 1 ? args[1] : "";

    // The loop has no end of its own; the number printed after each ShowFrame shows how many
    // frames returned before the run stopped.
    if (scenario == "frames") {
        for (int i = 1;; ++i) {
            ShowFrame();
            std::printf("frame %d\n", i);
        }
    }
    if (scenario == "args") {
        std::printf("[%s]\n", CommandLine.CStr());
        EndNormally();
    }
    if (scenario == "report") {
        g_projectSettings.debugReport = 1;
        RaiseRuntimeError(kErrorIndex);
    }
    if (scenario == "exec" && args.size() > 2) {
        ExecuteProgram(StringValue(args[2].c_str()));
    }
    if (scenario == "combo-off") {
        SetExitComboEnabled(0);
        for (int i = 1; i <= 5; ++i) {
            ShowFrame();
            std::printf("frame %d\n", i);
        }
        // The line printed after the next ShowFrame shows whether that frame returned once the
        // combination was on again.
        SetExitComboEnabled(1);
        std::puts("combo on");
        ShowFrame();
        std::puts("not reached");
        EndNormally();
    }
    if (scenario == "screen-mode") {
        SetScreenMode(640, 480, 1);
        // Printing the project settings right after the call shows what SetScreenMode stored in
        // them.
        std::printf("settings %d %d %d\n", g_projectSettings.screenWidth, g_projectSettings.screenHeight,
                    g_projectSettings.fullScreen);
        ShowFrame();
        std::puts("after extra frame");
        EndNormally();
    }
    if (scenario == "timers") {
        std::printf("frame duration %g\n", GetFrameDuration());
        std::printf("elapsed below 1 ms: %d\n", GetElapsedMs() < 1.0 ? 1 : 0);
        std::printf("platform handle %d\n", GetPlatformHandle());
        EndNormally();
    }
    if (scenario == "shutdown-twice") {
        // The "after" line shows that the second ShutdownRuntime returns.
        ShutdownRuntime();
        ShutdownRuntime();
        std::puts("after");
        EndNormally();
    }
    if (scenario == "write-back") {
        // The printed line and writeback.txt show whether the registered function ran as the
        // program ended.
        RegisterWriteBack(WriteBackMarker);
        EndNormally();
    }
    if (scenario == "stores") {
        // A changed INI store and line table, and a channel left open: all
        // three are settled by the static destructors at exit.
        OpenIniFile(StringValue("ini.txt"));
        PutIniValue(StringValue("S"), StringValue("k"), StringValue("v"));
        PutFileLine(StringValue("lines.txt"), 0.0, StringValue("line"));
        OpenChannel(2, StringValue("channel.txt"), 0);
        WriteChannelLine(2, StringValue("channel"));
        std::puts("stores changed");
        EndNormally();
    }
    if (scenario == "exit") {
        std::puts("calling exit(3)");
        // std::exit still runs the static destructors, so the "gone" lines show whether they run
        // on this path as well.
        std::exit(3);
    }
    std::puts("unknown scenario");
    EndNormally();
}

}  // namespace

// The unnamed int arguments are ignored; RunScenario never returns, so neither does this function.
int StartProgram(void* platform, int, const char* commandLine, int) {
    StartEngineForProgram(platform, commandLine, "TALVORX7");
    RunScenario();
}
