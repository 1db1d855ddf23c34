/*
 * Validates and decodes UTF-8: Utf8SequenceLength checks the lead byte, narrows the second byte's
 * range for the leads that need it, and checks the remaining bytes as continuation bytes;
 * Utf8CodePoint then only masks and shifts, relying on a length Utf8SequenceLength returned.
 */
#include "Utf8Sequence.h"

namespace {

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xbf; }

}  // namespace

size_t Utf8SequenceLength(const std::string& text, size_t at) {
    if (at >= text.size()) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    size_t length;
    // The second byte's range rules out overlong forms, surrogates and code
    // points past U+10FFFF.
    unsigned char secondLow = 0x80, secondHigh = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) secondLow = 0xa0;
        // Example: 0xed 0xa0 0x80 would decode to U+D800, a surrogate; capping the second byte at
        // 0x9f rejects it.
        if (lead == 0xed) secondHigh = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) secondLow = 0x90;
        if (lead == 0xf4) secondHigh = 0x8f;
    } else {
        return 0;
    }
    // Checked before text[at + 1] is read, so a lead byte at the end of text returns 0.
    if (text.size() - at < length) return 0;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondLow || second > secondHigh) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

uint32_t Utf8CodePoint(const std::string& text, size_t at, size_t length) {
    // The lead byte keeps 7, 5, 4 or 3 bits; each continuation byte 6.
    static constexpr unsigned char kLeadBits[] = {0x7f, 0x1f, 0x0f, 0x07};
    uint32_t codePoint = static_cast<unsigned char>(text[at]) & kLeadBits[length - 1];
    // Example: 0xc3 0xa9 gives (0x03 << 6) | 0x29 = 0xe9.
    for (size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    return codePoint;
}
