// The arguments both chat demo programs take besides the address: the port
// and the player's name, with what is refused. A refusal is one line on
// standard error, and the program ends with exit status 2, as for a wrong
// number of arguments.
#pragma once

#include <cstdint>
#include <string>

// The port a text names: decimal digits only, 1 to 65535 (leading zeros
// allowed). false for anything else: the session commands would take "",
// "abc", "0" and "70000" as port 26000, and "12x", "+5" and " 5" as ports
// 12, 5 and 5.
bool ReadPort(const char* text, uint16_t& port);

// The name as the host keeps it, at most kMaxNameLength (127) bytes: a
// longer name is cut at 127 bytes, or up to three bytes earlier at the
// start of a valid UTF-8 character (Utf8Sequence.h) that would be split
// there. Bytes at the cut that are not such a character (stray
// continuation bytes, a lead byte without its continuation) are cut at 127.
std::string NameToRegister(const std::string& name);

// Prints "PROGRAM: WHY (usage: PROGRAM ARGUMENTS)" on standard error.
void RefuseArguments(const char* program, const char* arguments, const std::string& why);

// Reads the port argument into port and checks the name argument: false,
// after the refusal line, when the port is not one (ReadPort) or the name
// is empty.
bool ReadPortAndName(const char* program, const char* arguments, const char* portText, const char* name,
                     uint16_t& port);
