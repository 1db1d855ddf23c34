/*
 * Checks the string commands: searching, substrings, splitting into a string array, replacing,
 * trimming, lengths, character codes, number parsing and formatting, hex output, and the
 * command-line copy. Most tests walk a table of cases and check the stored length as well as the
 * text. Three tests check against an outside tool. Their cases are written to a temporary file,
 * hex-encoded where they hold arbitrary bytes, and run through python3 or xxd. Each output line is
 * then matched to the case in the same position. The one global touched, CommandLine, is saved
 * first and restored at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/ProgramEntry.h"
#include "core/StringArray.h"
#include "core/StringConversion.h"
#include "core/StringSearch.h"
#include "core/StringSplitReplace.h"
#include "support/TestSupport.h"
#include "support/TestNames.h"

namespace {

using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

const char kPython[] = "/usr/bin/python3";

// Gives two lowercase hex digits per byte, the same form Python's bytes.hex() prints, so any byte
// survives the trip through the case file. The three-character buffer holds two digits and the
// terminator.
std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// ------------------------------------------------------------------ FindText

TEST(FindText, AllOverloads) {
    struct Case {
        const char* haystack;
        const char* needle;
        double position;
    };
    // Positions are zero-based, with -1 when there is no match. An empty needle matches at 0, even
    // in an empty haystack. Every case goes through all four pairings of StringValue and plain
    // text.
    for (Case c : {Case{"hello", "l", 2}, Case{"hello", "", 0}, Case{"hello", "z", -1}, Case{"", "", 0},
                   Case{"", "a", -1}, Case{"hello", "lo", 3}, Case{"hello", "hello!", -1}, Case{"abab", "ab", 0}}) {
        StringValue h(c.haystack), n(c.needle);
        EXPECT_EQ(FindText(h, n), c.position) << c.haystack << " / " << c.needle;
        EXPECT_EQ(FindText(h, c.needle), c.position);
        EXPECT_EQ(FindText(c.haystack, n), c.position);
        EXPECT_EQ(FindText(c.haystack, c.needle), c.position);
    }
}

// ----------------------------------------------------------------- Substring

TEST(Substring, Cases) {
    struct Case {
        double start, count;
        const char* result;
    };
    StringValue s("abcdef");
    // Start and count are truncated toward zero, so (1.9, 2.9) acts as (1, 2) and gives "bc". A
    // negative start or count, or a start at or past the length, gives empty text. A count running
    // past the end is clipped, so (3, 1e12) gives "def".
    for (Case c : {Case{2, 3, "cde"}, Case{4, 10, "ef"}, Case{6, 1, ""}, Case{-1, 3, ""}, Case{1, 0, ""},
                   Case{0, 6, "abcdef"}, Case{0, 100, "abcdef"}, Case{5, 1, "f"}, Case{7, 2, ""},
                   Case{2, -1, ""}, Case{1.9, 2.9, "bc"}, Case{0, 0.5, ""}, Case{3, 1e12, "def"},
                   Case{1e12, 3, ""}}) {
        StringValue r = Substring(s, c.start, c.count);
        EXPECT_STREQ(r.CStr(), c.result) << c.start << ", " << c.count;
        EXPECT_EQ(r.Length(), std::strlen(c.result));
    }
    // A default StringValue with no text still gives an empty result.
    EXPECT_STREQ(Substring(StringValue(), 0, 3).CStr(), "");
    EXPECT_STREQ(s.CStr(), "abcdef");
}

// --------------------------------------------------------------- SplitString

struct SplitCase {
    const char* source;
    const char* delimiters;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << "\"" << c.source << "\" at \"" << c.delimiters << "\""; }

class SplitStringTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, Pieces) {
    const SplitCase& c = GetParam();
    StringArray array;
    // The array starts with three elements and a "stale" first element. After the split its size
    // must equal the piece count, with none of the old content left.
    array.Dim(3);
    *array.At(0) = "stale";
    double count = SplitString(StringValue(c.source), array, StringValue(c.delimiters));
    ASSERT_EQ(count, c.pieces.size());
    EXPECT_EQ(array.shape.size0, static_cast<int>(c.pieces.size()));
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_STREQ(array.At(static_cast<int>(i))->CStr(), c.pieces[i].c_str());
}

// Delimiter runs before or between pieces add no empty piece. A run at the end adds one fewer
// empty piece than it has delimiters: "a,," gives "a" and "". A source made only of delimiters
// gives empty pieces: ",," gives two. An empty delimiter set leaves the whole source as one piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStringTest,
    ::testing::Values(SplitCase{"a,b;c", ",;", {"a", "b", "c"}}, SplitCase{",,a,,b", ",", {"a", "b"}},
                      SplitCase{"a,,", ",", {"a", ""}}, SplitCase{"a,", ",", {"a"}}, SplitCase{",,", ",", {"", ""}},
                      SplitCase{",", ",", {""}}, SplitCase{"", ",", {}}, SplitCase{"a b", "", {"a b"}},
                      SplitCase{"a,,,", ",", {"a", "", ""}}, SplitCase{"one two  three", " ", {"one", "two", "three"}},
                      SplitCase{"x", ",", {"x"}}),
    [](const auto& info) {
        return testsupport::TestNamePart(info.param.source) + "_at_" + testsupport::TestNamePart(info.param.delimiters);
    });

TEST(SplitString, EmptySourceLeavesAnArrayOfSizeZero) {
    StringArray array;
    EXPECT_EQ(SplitString(StringValue(""), array, StringValue(",")), 0);
    EXPECT_EQ(array.shape.size0, 0);
    // Zero dimensions means an empty source leaves the array undimensioned, not sized to one empty
    // element.
    EXPECT_EQ(array.shape.dimensionCount, 0);
}

TEST(SplitString, ManyPieces) {
    std::string text;
    // The single trailing comma adds no empty piece, just as "a," gives only "a", so the count
    // stays 1500.
    for (int n = 0; n < 1500; ++n) text += std::to_string(n) + ",";
    StringArray array;
    EXPECT_EQ(SplitString(StringValue(text.c_str()), array, StringValue(",")), 1500);
    for (int n = 0; n < 1500; ++n) ASSERT_STREQ(array.At(n)->CStr(), std::to_string(n).c_str());
}

TEST(SplitString, OperandsMayBeElementsOfTheArray) {
    StringArray array;
    array.Dim(200);  // new storage on the DIM inside
    *array.At(0) = "p-q-r";
    *array.At(1) = "-";
    // Source and delimiters are elements 0 and 1, which the split overwrites and whose storage it
    // replaces. The expected "p", "q", "r" shows both are read correctly anyway.
    EXPECT_EQ(SplitString(*array.At(0), array, *array.At(1)), 3);
    EXPECT_STREQ(array.At(0)->CStr(), "p");
    EXPECT_STREQ(array.At(1)->CStr(), "q");
    EXPECT_STREQ(array.At(2)->CStr(), "r");
}

// ---------------------------------------------------------------- ReplaceAll

TEST(ReplaceAll, Cases) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    };
    // Matches are replaced left to right without overlap: "aaaa" with "aa" gives "bb". Inserted
    // text is not searched again, so "aaa" with "a" → "aa" gives six a's. An empty search leaves
    // the text unchanged. The string is changed in place, and the returned copy holds the same
    // text.
    for (Case c : {Case{"aXbXc", "X", "--", "a--b--c"}, Case{"aaaa", "aa", "b", "bb"}, Case{"abc", "b", "bb", "abbc"},
                   Case{"abab", "ab", "xy", "xyxy"}, Case{"abc", "z", "y", "abc"}, Case{"abc", "", "y", "abc"},
                   Case{"", "a", "b", ""}, Case{"aa", "aa", "", ""}, Case{"aaa", "a", "aa", "aaaaaa"},
                   Case{"hello", "hello", "bye", "bye"}}) {
        StringValue s(c.text);
        StringValue copy = ReplaceAll(s, StringValue(c.search), StringValue(c.replacement));
        EXPECT_STREQ(s.CStr(), c.result) << c.text << " / " << c.search << " / " << c.replacement;
        EXPECT_STREQ(copy.CStr(), c.result);
        EXPECT_EQ(s.Length(), std::strlen(c.result));
    }
}

TEST(ReplaceAll, OperandsMayBeTheStringItself) {
    StringValue s("ab");
    // With the string as its own search text, the whole string matches once and becomes "x".
    EXPECT_STREQ(ReplaceAll(s, s, StringValue("x")).CStr(), "x");
    StringValue t("ab");
    // The replacement is the text as it was before the call: replacing "a" in "ab" with "ab" gives
    // "abb".
    EXPECT_STREQ(ReplaceAll(t, StringValue("a"), t).CStr(), "abb");
    StringValue u("abc");
    EXPECT_STREQ(ReplaceAll(u, u, u).CStr(), "abc");
}

TEST(ReplaceAll, AgreesWithBytesReplace) {
    std::mt19937 random(20240611);
    auto word = [&](int minLength, int maxLength) {
        // The alphabet repeats 'a', which makes overlapping matches such as "aa" in "aaa" common.
        std::string w(std::uniform_int_distribution<int>(minLength, maxLength)(random), ' ');
        for (char& ch : w) ch = "aab\xE9"[std::uniform_int_distribution<int>(0, 3)(random)];
        return w;
    };
    struct Case {
        std::string text, search, replacement;
    };
    std::vector<Case> cases;
    std::string input;
    for (int n = 0; n < 300; ++n) {
        // The search text is never empty, because Python's bytes.replace inserts the replacement
        // at every position for an empty search, while ReplaceAll leaves the text unchanged.
        cases.push_back({word(0, 40), word(1, 3), word(0, 4)});
        input += Hex(cases.back().text) + " " + Hex(cases.back().search) + " " + Hex(cases.back().replacement) + "\n";
    }
    TempDir dir;
    WriteFile(dir.File("cases.txt"), input);
    WriteFile(dir.File("oracle.py"),
              "import sys\n"
              "for line in open(sys.argv[1]):\n"
              "    t, s, r = (bytes.fromhex(f) for f in line.split(' '))\n"
              "    print(t.replace(s, r).hex())\n");
    auto run = RunProcess(kPython, {dir.File("oracle.py"), dir.File("cases.txt")});
    ASSERT_EQ(run.status, 0) << run.output;
    auto expected = Lines(run.output);
    // One output line per case is required. Without it the positional match would compare the
    // wrong cases.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t n = 0; n < cases.size(); ++n) {
        StringValue s(cases[n].text.c_str());
        ReplaceAll(s, StringValue(cases[n].search.c_str()), StringValue(cases[n].replacement.c_str()));
        ASSERT_EQ(Hex(s.CStr()), expected[n]) << n;
    }
}

// ------------------------------------------------------- trimming and lengths

TEST(StringCommands, TrimTrailingControl) {
    struct Case {
        const char* text;
        const char* result;
    };
    // Trailing bytes below the space character are removed, such as "\r\n\t" and "\x1f". A
    // trailing high byte stays, and so do control bytes before the last printable byte. The call
    // returns the string itself, which lets CStr be chained.
    for (Case c : {Case{"abc\r\n\t", "abc"}, Case{"\n\n", ""}, Case{"abc\xC8", "abc\xC8"}, Case{"a \x1f", "a "},
                   Case{"\x01x", "\x01x"}, Case{"", ""}}) {
        StringValue s(c.text);
        EXPECT_STREQ(s.TrimTrailingControl().CStr(), c.result);
        EXPECT_EQ(s.Length(), std::strlen(c.result));
    }
    StringValue empty;
    empty.TrimTrailingControl();
    // Trimming an unallocated string must not allocate a buffer.
    EXPECT_EQ(empty.Capacity(), 0u);
}

TEST(StringCommands, Truncate) {
    StringValue s("hello");
    EXPECT_STREQ(s.Truncate(2).CStr(), "he");
    EXPECT_EQ(s.Length(), 2u);
    EXPECT_STREQ(s.Truncate(4).CStr(), "he");  // past the text: nothing to cut
    // A negative position is ignored, like one past the text.
    EXPECT_STREQ(s.Truncate(-1).CStr(), "he");
    EXPECT_STREQ(s.Truncate(512).CStr(), "he");  // outside the buffer
    StringValue empty;
    empty.Truncate(0);
    // Truncating an unallocated string allocates nothing, and CStr still gives "".
    EXPECT_EQ(empty.Capacity(), 0u);
    EXPECT_STREQ(empty.CStr(), "");
}

TEST(StringCommands, Lengths) {
    EXPECT_EQ(StringLength(StringValue("hello")), 5);
    EXPECT_EQ(StringLength(StringValue()), 0);
    // 0.5 counts two characters, matching the ".5" form the concatenation tests expect. -0.0
    // counts one.
    EXPECT_EQ(NumberTextLength(0.5), 2);
    EXPECT_EQ(NumberTextLength(-0.0), 1);
    EXPECT_EQ(NumberTextLength(1e20), 15);
    EXPECT_EQ(NumberTextLength(123), 3);
}

// ----------------------------------------------------- characters and numbers

TEST(StringCommands, CharacterCodes) {
    struct Case {
        double code;
        const char* text;
    };
    // 321 gives the same text as 65, and 256 gives empty text like 0. Fractions are truncated, so
    // 233.7 acts as 233. Negative codes and NaN give empty text, and every non-empty result is one
    // byte long.
    for (Case c : {Case{65, "A"}, Case{321, "A"}, Case{0, ""}, Case{-5, ""}, Case{256, ""}, Case{233.7, "\xE9"},
                   Case{1e12, "\xFF"}, Case{NAN, ""}}) {
        StringValue s = CharToString(c.code);
        EXPECT_STREQ(s.CStr(), c.text) << c.code;
        EXPECT_EQ(s.Length(), std::strlen(c.text));
    }
    EXPECT_EQ(FirstCharCode(StringValue()), 0);
    // The first byte is read unsigned, so a high byte gives 233, not a negative code.
    EXPECT_EQ(FirstCharCode(StringValue("\xE9t\xE9")), 233);
    EXPECT_EQ(FirstCharCode(StringValue("A")), 65);
}

TEST(StringCommands, TextToNumber) {
    // Only the leading numeric prefix counts: leading spaces are skipped and parsing stops at the
    // first byte that cannot continue the number. Text without a number gives 0.
    EXPECT_EQ(TextToNumber(StringValue("12abc")), 12);
    EXPECT_EQ(TextToNumber(StringValue("  -7.5")), -7.5);
    EXPECT_EQ(TextToNumber(StringValue("abc")), 0);
    EXPECT_EQ(TextToNumber(StringValue()), 0);
    EXPECT_EQ(TextToNumber("1e3"), 1000);  // a literal takes the text overload
}

// ------------------------------------------------------------------ HexOfBytes

TEST(HexOfBytes, Cases) {
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
    // Two uppercase hex digits per byte. A count of zero or below gives empty text.
    EXPECT_STREQ(HexOfBytes(bytes, 3).CStr(), "00AB7F");
    EXPECT_STREQ(HexOfBytes(bytes, 0).CStr(), "");
    EXPECT_STREQ(HexOfBytes(bytes, -4).CStr(), "");
    EXPECT_EQ(HexOfBytes(bytes, 3).Length(), 6u);
}

TEST(HexOfBytes, AgreesWithXxd) {
    std::mt19937 random(77);
    std::string bytes(1000, 0);
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    TempDir dir;
    WriteFile(dir.File("bytes.bin"), bytes);
    // xxd -p -u prints plain uppercase hex broken into lines, so joining its lines gives one
    // continuous run. 1000 bytes should give 2000 characters.
    auto run = RunProcess("/usr/bin/xxd", {"-p", "-u", dir.File("bytes.bin")});
    ASSERT_EQ(run.status, 0) << run.output;
    std::string expected;
    for (const auto& line : Lines(run.output)) expected += line;
    StringValue hex = HexOfBytes(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(hex.Length(), 2000u);
    EXPECT_EQ(std::string(hex.CStr()), expected);
}

// ----------------------------------------------------------------- FormatFixed

TEST(FormatFixed, Examples) {
    struct Case {
        double width, decimals, value;
        const char* text;
    };
    // Width and decimals act like printf's "%*.*f" after truncation. A negative width pads on the
    // right: -6 gives "2.5   ". Negative decimals count as 0, so 3.7 rounds to "   4". A width
    // narrower than the number cuts nothing: 12.3 gives "12". (5.9, 1.9) acts as (5, 1), and the
    // exact halfway value 1.25 becomes "1.2".
    for (Case c : {Case{5, 2, 3.14159, " 3.14"}, Case{2, 0, 7, " 7"}, Case{-6, 1, 2.5, "2.5   "},
                   Case{0, 3, 1, "1.000"}, Case{4, -2, 3.7, "   4"}, Case{2, 0, 12.3, "12"},
                   Case{5.9, 1.9, 1.25, "  1.2"}}) {
        StringValue s = FormatFixed(c.width, c.decimals, c.value);
        EXPECT_STREQ(s.CStr(), c.text) << c.width << " " << c.decimals << " " << c.value;
        EXPECT_EQ(s.Capacity(), 512u);
    }
}

TEST(FormatFixed, LongResultsAreCutTo511Characters) {
    // The padding comes first, so the first 511 characters are all spaces.
    StringValue right = FormatFixed(2000000000, 2, 3.14159);
    EXPECT_EQ(right.Length(), 511u);
    EXPECT_EQ(std::string(right.CStr()), std::string(511, ' '));
    // Left-justified, the number comes first and the cut drops all but 507 of the trailing spaces:
    // 4 + 507 = 511.
    StringValue left = FormatFixed(-2147483648.0, 2, 3.14159);
    EXPECT_EQ(std::string(left.CStr()), "3.14" + std::string(507, ' '));
    // 0.5 printed with 1e9 decimals is "0.5" followed by zeros; the cut keeps 3 + 508 = 511
    // characters.
    StringValue digits = FormatFixed(0, 1e9, 0.5);
    EXPECT_EQ(std::string(digits.CStr()), std::string("0.5") + std::string(508, '0'));
}

TEST(FormatFixed, AgreesWithPrintfStyleFormatting) {
    // Widths above 511 with more than 1100 decimals: the text starts with the
    // number, not with padding, unless the width beats the number's length.
    const double widths[] = {-4000, -700, -20, -6, -1, 0, 1, 2, 5, 12, 600, 1500, 2500, 4000};
    const double decimals[] = {-3, 0, 1, 2, 6, 17, 40, 600, 2000, 5000};
    const double values[] = {0, -0.0, 3.14159, 2.5, -2.5, 0.5, 1.5, 0.125, 1e300, -1e-300,
                             123456789.987654321, 5e-324, INFINITY, -INFINITY, NAN};
    struct Case {
        double width, decimals, value;
    };
    std::vector<Case> cases;
    std::string input;
    char line[128];
    // 14 widths × 10 decimal counts × 15 values give 2100 cases.
    for (double w : widths)
        for (double d : decimals)
            for (double v : values) {
                cases.push_back({w, d, v});
                if (std::isnan(v))
                    std::snprintf(line, sizeof line, "%d %d nan\n", static_cast<int>(w), static_cast<int>(d));
                else
                    std::snprintf(line, sizeof line, "%d %d %a\n", static_cast<int>(w), static_cast<int>(d), v);
                input += line;
            }
    TempDir dir;
    WriteFile(dir.File("cases.txt"), input);
    WriteFile(dir.File("oracle.py"),
              "import sys\n"
              "for line in open(sys.argv[1]):\n"
              "    w, d, v = line.split()\n"
              "    v = float('nan') if v == 'nan' else float.fromhex(v)\n"
              "    print(('%*.*f' % (int(w), max(int(d), 0), v))[:511])\n");
    auto run = RunProcess(kPython, {dir.File("oracle.py"), dir.File("cases.txt")});
    ASSERT_EQ(run.status, 0) << run.output;
    auto expected = Lines(run.output);
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t n = 0; n < cases.size(); ++n) {
        StringValue s = FormatFixed(cases[n].width, cases[n].decimals, cases[n].value);
        ASSERT_EQ(std::string(s.CStr()), expected[n])
            << cases[n].width << " " << cases[n].decimals << " " << cases[n].value;
    }
}

// --------------------------------------------------------------- command line

TEST(StringCommands, GetCommandLineCopiesIt) {
    StringValue saved(CommandLine);
    CommandLine = "videopoker -x ";
    StringValue copy = GetCommandLine();
    EXPECT_STREQ(copy.CStr(), "videopoker -x ");
    // The copy must own a separate buffer, so later changes to CommandLine do not reach it.
    EXPECT_NE(copy.Data(), CommandLine.Data());
    CommandLine = saved;
}

}  // namespace
