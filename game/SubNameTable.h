// The game's subs by name, for the call-by-name command.
#pragma once

// A sub of the game: takes nothing, returns a number (always 0).
using SubFunction = double (*)();

struct SubEntry {
    SubFunction function;
    const char* name;
};

// The game's 22 subs sorted by strcmp of their names (capitals before
// lower case), ended by an entry whose function is null. Names match
// exactly, case included.
extern const SubEntry SubNameTable[];
