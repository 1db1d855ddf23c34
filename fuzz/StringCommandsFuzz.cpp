// String commands: the input is cut at its NUL bytes into a text, a search
// text and a replacement, and the search, cut, split, replace, compare and
// hexadecimal commands run on them; search and replace are checked against
// std::string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/StringArray.h"
#include "core/StringCommands.h"
#include "core/StringOperators.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Builds the expected result with std::string::find, left to right. Each search resumes after the
// end of the previous match, so matches never overlap. Example: "aaa" with "aa" and "b" finds "aa"
// at 0, resumes at 2, finds nothing more and gives "b" + "a" = "ba".
std::string ReplaceReference(const std::string& s, const std::string& search, const std::string& replacement) {
    // An empty search gives the string back unchanged; without this the loop would match at the
    // same place for ever, since each match has length zero.
    if (search.empty()) return s;
    std::string out;
    size_t from = 0;
    for (size_t at; (at = s.find(search, from)) != std::string::npos; from = at + search.size())
        out += s.substr(from, at - from) + replacement;
    return out + s.substr(from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    // The input starts as one empty piece and each NUL byte opens a new one, so "ab\0c" gives
    // {"ab", "c"}.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) parts.emplace_back();
        else parts.back().push_back(static_cast<char>(data[i]));
    }
    // A missing piece becomes empty; pieces after the fifth are dropped.
    parts.resize(5);
    // No piece holds a NUL, so c_str carries the whole piece.
    const StringValue text(parts[0].c_str()), search(parts[1].c_str()), replacement(parts[2].c_str());
    // start and count are the first byte of their piece read as a signed byte, from -128 to 127,
    // so negative and out-of-range positions are reached; byte 0xFF gives -1 and an empty piece
    // gives 0.
    const double start = parts[3].empty() ? 0 : static_cast<int8_t>(parts[3][0]);
    const double count = parts[4].empty() ? 0 : static_cast<int8_t>(parts[4][0]);

    // When a command ends the program inside the body, RunGuarded returns and the checks after it
    // are skipped for this input.
    fuzzsupport::RunGuarded([&] {
        const size_t found = parts[0].find(parts[1]);
        // FindText must give std::string::find's 0-based position as a double, or -1 when the
        // search text is absent.
        if (FindText(text, search) != (found == std::string::npos ? -1.0 : static_cast<double>(found)))
            fuzzsupport::Fail("FindText disagrees with std::string::find");
        // Only the result is checked, not its position: a non-empty cut must occur somewhere in
        // the text.
        const StringValue cut = Substring(text, start, count);
        if (cut.Length() > 0 && parts[0].find(cut.CStr()) == std::string::npos)
            fuzzsupport::Fail("Substring gave a text that is not part of the string");
        // ReplaceAll works on a copy, so text is the same for the commands after it.
        StringValue changed(text);
        const StringValue replaced = ReplaceAll(changed, search, replacement);
        if (std::string(replaced.CStr()) != ReplaceReference(parts[0], parts[1], parts[2]))
            fuzzsupport::Fail("ReplaceAll disagrees with the reference");
        StringArray pieces;
        // Each of the n pieces SplitString reports is read from the array.
        const double n = SplitString(text, pieces, search);
        for (int i = 0; i < static_cast<int>(n); ++i) (void)pieces.At(i)->Length();
        (void)HexOfBytes(text.CStr(), static_cast<int>(text.Length()));
        (void)CharToString(count);
        (void)FirstCharCode(text);
        (void)(text < search);
        (void)(text == search);
        (void)(text >= start);
        (void)(text + search + count);
    });
    return 0;
}
