// Where the chat demo finds UTF-8 characters in a player's bytes (a name or
// a typed line): what ShownText prints as it is and where a long name may
// be cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The length in bytes (1 to 4) of the valid UTF-8 sequence that starts at
// text[at], or 0 when none does: at is past the end, text[at] is a
// continuation byte or a byte UTF-8 never has (0xc0, 0xc1, 0xf5 to 0xff),
// or the sequence lacks a continuation byte, is an overlong form, a
// surrogate or past U+10FFFF.
size_t Utf8SequenceLength(const std::string& text, size_t at);

// The code point of the valid sequence of length bytes (as
// Utf8SequenceLength gives it, 1 to 4) that starts at text[at].
uint32_t Utf8CodePoint(const std::string& text, size_t at, size_t length);
