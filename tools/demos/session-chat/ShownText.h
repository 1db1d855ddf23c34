// A player's bytes (a typed line or a name) as the chat demo prints them:
// on one line, so that no text can start a line of its own (and pass for
// another player's), and with no control character, escape sequence or
// bidirectional formatting for the terminal to act on.
#pragma once

#include <string>

// The text with valid UTF-8 printable characters as they are, and as \xNN
// (two lowercase hex digits per byte): each byte of a control character
// (bytes 0 to 31 and 127, and U+0080 to U+009F, which UTF-8 writes as 0xc2
// 0x80 to 0xc2 0x9f), each byte of a formatting character that would show
// the line's text in another order or break the line (the left-to-right
// and right-to-left marks U+200E and U+200F, the line and paragraph
// separators U+2028 and U+2029, the bidirectional embeddings and overrides
// U+202A to U+202E, the isolates U+2066 to U+2069 and the deprecated
// formatting characters U+206A to U+206F), and every byte that is not part
// of a valid UTF-8 sequence (Utf8Sequence.h: a stray continuation byte, a
// lead byte without its continuation, an overlong form, a surrogate, past
// U+10FFFF, 0xc0, 0xc1 and 0xf5 to 0xff).
std::string ShownText(const std::string& bytes);
