#include "ShownText.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xbf; }

// The length of the valid UTF-8 sequence that starts at text[at], or 0 when
// none does. The second byte's range rules out overlong forms, surrogates
// and code points past U+10FFFF.
size_t SequenceLength(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    size_t length;
    unsigned char secondLow = 0x80, secondHigh = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) secondLow = 0xa0;
        if (lead == 0xed) secondHigh = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) secondLow = 0x90;
        if (lead == 0xf4) secondHigh = 0x8f;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondLow || second > secondHigh) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

// Whether the valid sequence at text[at] is a control character: C0, DEL or
// C1 (U+0080 to U+009F, 0xc2 then 0x80 to 0x9f).
bool IsControl(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7f) return true;
    return lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
}

}  // namespace

std::string ShownText(const std::string& bytes) {
    std::string shown;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = SequenceLength(bytes, at);
        if (length == 0) {
            AppendEscaped(shown, static_cast<unsigned char>(bytes[at++]));
        } else if (IsControl(bytes, at)) {
            for (size_t end = at + length; at < end; ++at) AppendEscaped(shown, static_cast<unsigned char>(bytes[at]));
        } else {
            shown.append(bytes, at, length);
            at += length;
        }
    }
    return shown;
}
