#include "ShownText.h"

#include <cstdint>
#include <cstdio>

#include "Utf8Sequence.h"

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

// The characters a terminal would act on rather than show: controls, and
// formatting characters that show a line's text in another order or break
// it.
struct CodePointRange {
    uint32_t first;
    uint32_t last;
};
constexpr CodePointRange kEscapedRanges[] = {
    {0x0000, 0x001f},  // C0 controls
    {0x007f, 0x009f},  // DEL and the C1 controls
    {0x200e, 0x200f},  // left-to-right and right-to-left marks
    {0x2028, 0x202e},  // line and paragraph separators, embeddings and overrides
    {0x2066, 0x206f},  // isolates, and the deprecated shaping and digit controls
};

bool IsEscaped(uint32_t codePoint) {
    for (const CodePointRange& range : kEscapedRanges) {
        if (codePoint >= range.first && codePoint <= range.last) return true;
    }
    return false;
}

}  // namespace

std::string ShownText(const std::string& bytes) {
    std::string shown;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = Utf8SequenceLength(bytes, at);
        if (length == 0) {
            AppendEscaped(shown, static_cast<unsigned char>(bytes[at++]));
        } else if (IsEscaped(Utf8CodePoint(bytes, at, length))) {
            for (size_t end = at + length; at < end; ++at) AppendEscaped(shown, static_cast<unsigned char>(bytes[at]));
        } else {
            shown.append(bytes, at, length);
            at += length;
        }
    }
    return shown;
}
