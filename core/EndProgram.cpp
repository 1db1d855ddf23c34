// Placeholder end of program until the life cycle lands: no services exist yet.
#include <cstdio>
#include <cstdlib>

#include "core/RuntimeError.h"
#include "core/StringValue.h"

void ShutdownRuntime() {
    std::puts("shutdown");
    std::fflush(stdout);
}

void EndProgram() {
    static bool ending = false;
    ShutdownRuntime();
    std::puts("exit");
    std::fflush(stdout);
    if (ending) std::_Exit(0);
    ending = true;
    std::exit(0);
}

void EndNormally() {
    RecordRuntimeError(kErrorNone);
    EndProgram();
}

void ExecuteProgram(const StringValue& path) {
    ShutdownRuntime();
    std::printf("failed to call: %s\n", path.CStr());
    EndNormally();
}
