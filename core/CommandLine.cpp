// The command line lives apart from the process entry: the string commands
// read it in every program, the entry (which needs the program's
// StartProgram) is linked only into programs that have one.
#include "core/ProgramEntry.h"
#include "core/StaticOrder.h"

StringValue CommandLine GP2X_STATIC_ORDER(kStaticOrderCommandLine);
