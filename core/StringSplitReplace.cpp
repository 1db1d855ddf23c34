#include "core/StringSplitReplace.h"

#include <cstring>
#include <string>

#include "core/GrowList.h"
#include "core/StringArray.h"

namespace {
bool IsDelimiter(char c, const char* delimiters) { return c != 0 && std::strchr(delimiters, c) != nullptr; }
}  // namespace

double SplitString(const StringValue& source, StringArray& array, const StringValue& delimiters) {
    // The operands may be elements of the array, which the DIM below
    // destroys: work on copies.
    const std::string text = source.CStr();
    const std::string delimiterText = delimiters.CStr();
    const char* delims = delimiterText.c_str();

    array.Dim(0);
    GrowList<StringValue> pieces(128, 512);
    size_t start = 0;
    while (text[start] != 0) {
        size_t p = start;
        while (IsDelimiter(text[p], delims)) ++p;
        // Only delimiters up to the end: the piece begins at start and is empty.
        size_t begin = text[p] != 0 ? p : start;
        size_t end = begin;
        while (text[end] != 0 && !IsDelimiter(text[end], delims)) ++end;
        pieces.Append(StringValue(text.substr(begin, end - begin).c_str()));
        if (text[end] == 0) break;
        start = end + 1;
    }

    array.Dim(pieces.count);
    for (int32_t i = 0; i < pieces.count; ++i) *array.At(i) = pieces[i];
    return pieces.count;
}

StringValue ReplaceAll(StringValue& s, const StringValue& search, const StringValue& replacement) {
    // search or replacement may be s itself: take their texts first.
    const std::string needle = search.CStr();
    const std::string insert = replacement.CStr();
    if (needle.empty()) return StringValue(s);

    const char* text = s.CStr();
    std::string result;
    size_t pos = 0;
    bool replaced = false;
    while (const char* hit = std::strstr(text + pos, needle.c_str())) {
        size_t at = static_cast<size_t>(hit - text);
        result.append(text + pos, at - pos);
        result += insert;
        pos = at + needle.size();
        replaced = true;
    }
    if (replaced) {
        result += text + pos;
        s = result.c_str();
    }
    return StringValue(s);
}
