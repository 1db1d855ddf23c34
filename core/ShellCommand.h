// The shell command.
#pragma once

#include "core/StringValue.h"

// Leaves full-screen mode for the command and enters it again afterwards
// when it was on (nothing of the kind without a screen object). With wait 0
// the command gets " &" appended (the caller's string changes) so the shell
// runs it in the background. result := the shell's raw status (exit code 3
// gives 768). show is ignored. Returns 1.
double RunShellCommand(StringValue& command, double wait, double show, double& result);
