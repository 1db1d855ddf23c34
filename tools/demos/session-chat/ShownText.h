// A player's bytes (a typed line or a name) as the chat demo prints them:
// on one line, so that no text can start a line of its own (and pass for
// another player's) or steer the terminal.
#pragma once

#include <string>

// The text with every control character written as \xNN (two lowercase
// hex digits per byte): bytes 0 to 31 and 127, and U+0080 to U+009F as
// UTF-8 writes them (0xc2 0x80 to 0xc2 0x9f). Other bytes stay as they are.
std::string ShownText(const std::string& bytes);
