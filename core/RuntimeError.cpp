/*
 * Keeps the process-wide error record. SetDebugPosition updates the current line, and a recorded
 * error copies that line as its error line.
 */
#include "core/RuntimeError.h"

RuntimeErrorState g_runtimeError = {0, 0, 0, 0};

void RecordRuntimeError(double code) {
    g_runtimeError.errorCode = code;
    g_runtimeError.errorLine = g_runtimeError.currentLine;
}

void SetDebugPosition(double position, double line) {
    g_runtimeError.debugPosition = position;
    g_runtimeError.currentLine = line;
}
