// A player's bytes (a typed line or a name) as the chat demo prints them:
// on one line, so that no text can start a line of its own (and pass for
// another player's), and with no control character, escape sequence or
// bidirectional formatting for the terminal to act on.
#pragma once

#include <string>

// The text with valid UTF-8 printable characters as they are, and as \xNN
// (two lowercase hex digits per byte): each byte of a control character
// (bytes 0 to 31 and 127, and U+0080 to U+009F, which UTF-8 writes as 0xc2
// 0x80 to 0xc2 0x9f), each byte of a bidirectional embedding, override or
// isolate (U+202A to U+202E and U+2066 to U+2069, 0xe2 0x80 0xaa to 0xe2
// 0x80 0xae and 0xe2 0x81 0xa6 to 0xe2 0x81 0xa9: they would show the
// line's text in another order), and every byte that is not part of a
// valid UTF-8 sequence (Utf8Sequence.h: a stray continuation byte, a lead
// byte without its continuation, an overlong form, a surrogate, past
// U+10FFFF, 0xc0, 0xc1 and 0xf5 to 0xff).
std::string ShownText(const std::string& bytes);
