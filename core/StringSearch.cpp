/*
 * Searches and cuts texts. Every FindText overload passes plain C texts to one strstr helper that
 * turns the hit pointer into a byte offset. Substring assigns the tail from start and then
 * truncates it to count. Two StringValue members shorten a text in place: one drops trailing
 * control bytes, the other writes a zero byte at a position and recounts the length.
 */
#include "core/StringSearch.h"

#include <cstring>

#include "core/NumberConversion.h"

namespace {
double FindIn(const char* haystack, const char* needle) {
    const char* hit = std::strstr(haystack, needle);
    // The distance of the hit from the start of haystack is the 0-based position, so "abcde"
    // searched for "cd" gives 2.
    return hit != nullptr ? static_cast<double>(hit - haystack) : -1.0;
}
}  // namespace

double FindText(const StringValue& haystack, const StringValue& needle) {
    return FindIn(haystack.CStr(), needle.CStr());
}
double FindText(const StringValue& haystack, const char* needle) { return FindIn(haystack.CStr(), needle); }
double FindText(const char* haystack, const StringValue& needle) { return FindIn(haystack, needle.CStr()); }
double FindText(const char* haystack, const char* needle) { return FindIn(haystack, needle); }

StringValue Substring(const StringValue& s, double start, double count) {
    StringValue result;
    double length = s.Length();
    double end = NumberToUnsigned(start + count);
    // When start + count reaches past the end, count is cut to what is left, so "hello" from 1
    // with count 10 keeps 4 bytes.
    if (length < end) count = length - start;
    if (count <= 0 || start > length || start < 0) return result;

    // start lies in [0, length] here, so the rest of the text is inside s.
    result = s.CStr() + NumberToInt(start);
    int32_t keep = NumberToInt(count);
    // Truncate only when the tail is longer than count: "hello" from 1 with count 2 gives "ello"
    // cut to "el".
    if (static_cast<uint32_t>(keep) < result.Length()) result.Truncate(keep);
    return result;
}

StringValue& StringValue::TrimTrailingControl() {
    while (length > 0 && static_cast<unsigned char>(data[length - 1]) < 32) {
        // Each dropped byte is zeroed, so the buffer stays terminated at the new length.
        data[length - 1] = 0;
        --length;
    }
    return *this;
}

StringValue& StringValue::Truncate(int pos) {
    // Only positions inside the owned buffer can take the zero byte.
    if (pos < 0 || static_cast<uint32_t>(pos) >= capacity) return *this;
    data[pos] = 0;
    // The length becomes pos, or stays at an earlier zero byte when pos lies past the current
    // text.
    RecountLength();
    return *this;
}
