// The runtime error record and the ways a program ends.
#pragma once

class StringValue;

// Four process-wide numbers, in this order.
struct RuntimeErrorState {
    double errorLine;
    double errorCode;
    double debugPosition;
    double currentLine;
};

extern RuntimeErrorState g_runtimeError;

// Error codes.
enum : int {
    kErrorNone = 0,
    kErrorFile = 3,          // file channel read or write failed, channel not open
    kErrorChannelOrAlloc = 7,  // bad channel, line index above 255, no storage for an array
    kErrorIndex = 9,         // array index out of range, array not dimensioned
    kErrorNoData = 20,       // READ with no DATA left
};

// error code := code; error line := current line.
void RecordRuntimeError(double code);
void SetDebugPosition(double position, double line);

// The END command: error 0, then EndProgram.
[[noreturn]] void EndNormally();
// Shuts the runtime down, reports, hands over to the launcher; never returns.
[[noreturn]] void EndProgram();
// Releases the services in their fixed order; returns normally.
void ShutdownRuntime();
// Replaces this program by another one; on failure ends as END does.
[[noreturn]] void ExecuteProgram(const StringValue& path);

// A function run in place of the end sequence when the program ends through
// EndProgram (END, a runtime error, the exit combination): for harnesses
// that run the runtime's code many times in one process and must go on after
// a runtime error. It is meant not to return (it throws or jumps out); when
// it returns, the program ends as usual. Null (the default): no hook.
using EndProgramHook = void (*)();
void SetEndProgramHook(EndProgramHook hook);

// Records code and ends the program.
[[noreturn]] inline void RaiseRuntimeError(double code) {
    RecordRuntimeError(code);
    EndProgram();
}
