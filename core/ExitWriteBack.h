// Work that the exit handlers and static destructors would do (writing back
// the INI store and the line-file table when they changed, flushing the file
// channels), for the moments when another program is about to replace this
// one and no exit handler will run.
#pragma once

using WriteBackFunction = void (*)();

// Adds a function to the write-back list (at most 16; the same function once).
// Each function must be safe to run more than once: write only what changed
// since the last write-back. Returns false when the list is full.
bool RegisterWriteBack(WriteBackFunction function);

// Runs every registered function in the order of registration. Called right
// before the process is replaced (launcher hand-over, ExecuteProgram).
void RunWriteBacks();
