// Where the chat demo finds UTF-8 characters in a player's bytes (a name or
// a typed line): what ShownText prints as it is and where a long name may
// be cut.
#pragma once

#include <cstddef>
#include <string>

// The length in bytes (1 to 4) of the valid UTF-8 sequence that starts at
// text[at], or 0 when none does: at is past the end, text[at] is a
// continuation byte or a byte UTF-8 never has (0xc0, 0xc1, 0xf5 to 0xff),
// or the sequence lacks a continuation byte, is an overlong form, a
// surrogate or past U+10FFFF.
size_t Utf8SequenceLength(const std::string& text, size_t at);
