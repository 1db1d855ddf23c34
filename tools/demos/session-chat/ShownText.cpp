#include "ShownText.h"

#include <cstdio>

#include "Utf8Sequence.h"

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

// Whether the valid sequence at text[at] is one the terminal would act on:
// a control character (C0, DEL or C1: U+0080 to U+009F, 0xc2 then 0x80 to
// 0x9f) or a bidirectional embedding, override or isolate (U+202A to
// U+202E: 0xe2 0x80 then 0xaa to 0xae; U+2066 to U+2069: 0xe2 0x81 then
// 0xa6 to 0xa9).
bool IsEscaped(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7f) return true;
    if (lead == 0xc2) return static_cast<unsigned char>(text[at + 1]) <= 0x9f;
    if (lead != 0xe2) return false;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    const unsigned char third = static_cast<unsigned char>(text[at + 2]);
    return (second == 0x80 && third >= 0xaa && third <= 0xae) || (second == 0x81 && third >= 0xa6 && third <= 0xa9);
}

}  // namespace

std::string ShownText(const std::string& bytes) {
    std::string shown;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = Utf8SequenceLength(bytes, at);
        if (length == 0) {
            AppendEscaped(shown, static_cast<unsigned char>(bytes[at++]));
        } else if (IsEscaped(bytes, at)) {
            for (size_t end = at + length; at < end; ++at) AppendEscaped(shown, static_cast<unsigned char>(bytes[at]));
        } else {
            shown.append(bytes, at, length);
            at += length;
        }
    }
    return shown;
}
