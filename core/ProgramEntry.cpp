#include "core/ProgramEntry.h"

#include "core/StaticOrder.h"

StringValue CommandLine GP2X_STATIC_ORDER(kStaticOrderCommandLine);

int RunMain(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        CommandLine += argv[i];
        CommandLine += " ";
    }
    StartProgram(nullptr, 0, CommandLine.CStr(), 0);
    return 0;
}
