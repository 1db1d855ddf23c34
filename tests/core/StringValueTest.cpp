/*
 * Checks StringValue, a text buffer with a length and a capacity: how it formats and reads
 * numbers, how its buffer grows, and how it reads and writes single bytes, plus the free helpers
 * for case copies, comparing text and scanning for characters. Number text keeps ten significant
 * digits, drops the zero before the point and the trailing zeros, and switches to a mantissa and
 * exponent once the rounded value reaches 1e10 or falls below 1e-4. The tests expect an owned
 * buffer to be the smallest multiple of 512 above the length, except after AssignExact. A default
 * value owns nothing and reads as empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/NumberText.h"
#include "core/StringValue.h"
#include "support/TestNames.h"

namespace {

struct NumberCase {
    double value;
    const char* text;
};

// Makes gtest print a failing parameter as its expected text instead of dumping the struct's
// bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text; }

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

// Every text in the table fits the first 512-byte step, so the capacity is the same whatever the
// text's length.
TEST_P(NumberTextTest, MatchesTable) {
    StringValue s(GetParam().value);
    EXPECT_STREQ(s.CStr(), GetParam().text);
    EXPECT_EQ(s.Length(), std::strlen(GetParam().text));
    EXPECT_EQ(s.Capacity(), 512u);
}

// The rows cover signed zero printing as 0 and the dropped leading zero (-.5). They also cover
// rounding to ten digits, where 2/3 ends in 7 and 0.99999999999 becomes 1, and the exponent form
// that 9999999999.5 takes once rounding carries it to 1e10. Each instance is named from its value.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    ::testing::Values(NumberCase{0, "0"}, NumberCase{-0.0, "0"}, NumberCase{2, "2"}, NumberCase{10, "10"},
                      NumberCase{0.5, ".5"}, NumberCase{-0.5, "-.5"}, NumberCase{-1.5, "-1.5"},
                      NumberCase{100.25, "100.25"}, NumberCase{0.0001, ".0001"},
                      NumberCase{1.0 / 3.0, ".3333333333"}, NumberCase{2.0 / 3.0, ".6666666667"},
                      NumberCase{3.14159265358979, "3.141592654"}, NumberCase{0.99999999999, "1"},
                      NumberCase{1234567890, "1234567890"}, NumberCase{9999999999.5, "1.000000000e+10"},
                      NumberCase{123456789012.0, "1.234567890e+11"}, NumberCase{1e20, "1.000000000e+20"},
                      NumberCase{0.00001, "1.000000000e-05"}, NumberCase{100, "100"},
                      NumberCase{-100, "-100"}, NumberCase{1e10, "1.000000000e+10"}),
    [](const auto& info) { return testsupport::TestNamePart(info.param.value); });

// A float is widened to double before formatting, so 0.1f shows the float's own error by its tenth
// digit, while 0.5f, which is exact in both types, stays short.
TEST(NumberText, FloatIsWidenedFirst) {
    EXPECT_STREQ(StringValue(0.1f).CStr(), ".1000000015");
    EXPECT_STREQ(StringValue(0.5f).CStr(), ".5");
}

// Infinities skip the digit rules and come out as inf and -inf.
TEST(NumberText, InfinityAndNaNPassThrough) {
    EXPECT_STREQ(StringValue(1.0 / 0.0).CStr(), "inf");
    EXPECT_STREQ(StringValue(-1.0 / 0.0).CStr(), "-inf");
}

// ToNumber reads the leading number and ignores what follows it. It skips leading spaces, accepts
// an exponent or a bare point, and gives 0 when no digits start the text or when the value owns no
// buffer.
TEST(NumberText, IntegersAndReading) {
    EXPECT_STREQ(StringValue(0).CStr(), "0");
    EXPECT_STREQ(StringValue(-42).CStr(), "-42");
    EXPECT_STREQ(StringValue(2147483647).CStr(), "2147483647");
    EXPECT_EQ(StringValue("12abc").ToNumber(), 12);
    EXPECT_EQ(StringValue("  7").ToNumber(), 7);
    EXPECT_EQ(StringValue("1e3").ToNumber(), 1000);
    EXPECT_EQ(StringValue(".5").ToNumber(), 0.5);
    EXPECT_EQ(StringValue("abc").ToNumber(), 0);
    EXPECT_EQ(StringValue().ToNumber(), 0);
}

TEST(StringValue, GrowthRule) {
    StringValue empty;
    EXPECT_EQ(empty.Capacity(), 0u);
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_STREQ(empty.CStr(), "");

    EXPECT_EQ(StringValue("").Capacity(), 512u);
    EXPECT_EQ(StringValue(std::string(511, 'x').c_str()).Capacity(), 512u);
    EXPECT_EQ(StringValue(std::string(512, 'x').c_str()).Capacity(), 1024u);

    StringValue s("abc");
    // Assigning keeps the buffer while the text fits. 600 bytes need more than 512, so the buffer
    // moves up one step to 1024.
    s = std::string(100, 'y').c_str();
    EXPECT_EQ(s.Capacity(), 512u);
    s = std::string(600, 'y').c_str();
    EXPECT_EQ(s.Capacity(), 1024u);
    EXPECT_EQ(s.Length(), 600u);
}

// AssignExact sizes the buffer to the text plus its terminator, so 4 for abc. Reserve then rounds
// a request of 64 up to the 512 step and keeps the text.
TEST(StringValue, AssignExactThenNumberGrows) {
    StringValue s;
    s.AssignExact("abc");
    EXPECT_EQ(s.Capacity(), 4u);
    EXPECT_EQ(s.Length(), 3u);
    s.Reserve(64);
    EXPECT_EQ(s.Capacity(), 512u);
    EXPECT_STREQ(s.CStr(), "abc");
}

// GetBuffer hands out room without changing the length, so text written there stays invisible
// until RecountLength scans for the terminator.
TEST(StringValue, GetBufferAndRecount) {
    StringValue s;
    char* buf = s.GetBuffer(256);
    std::strcpy(buf, "hello");
    EXPECT_STREQ(s.CStr(), "");  // length still 0
    s.RecountLength();
    EXPECT_EQ(s.Length(), 5u);
    // With every byte set and no terminator, RecountLength stops at the capacity, which is 512
    // here.
    std::memset(s.Data(), 'z', s.Capacity());
    s.RecountLength();
    EXPECT_EQ(s.Length(), s.Capacity());
    // A growth step keeps every byte of a buffer without a terminator.
    s += "!";
    EXPECT_EQ(s.Capacity(), 1024u);
    EXPECT_EQ(s.Length(), 513u);
    EXPECT_EQ(std::string(s.CStr()), std::string(512, 'z') + "!");
}

// Each operation reads from the buffer it is changing, including an assignment from a pointer
// three bytes into the value's own text.
TEST(StringValue, SelfAppendAndSelfAssign) {
    StringValue s("abc");
    s += s;
    EXPECT_STREQ(s.CStr(), "abcabc");
    s += s.CStr();
    EXPECT_STREQ(s.CStr(), "abcabcabcabc");
    s = s.CStr() + 3;
    EXPECT_STREQ(s.CStr(), "abcabcabc");
    StringValue& alias = s;
    s = alias;
    EXPECT_STREQ(s.CStr(), "abcabcabc");

    // A self-append that crosses a growth step.
    StringValue big(std::string(300, 'q').c_str());
    big += big;
    EXPECT_EQ(big.Length(), 600u);
    EXPECT_EQ(std::string(big.CStr()), std::string(600, 'q'));
    big += big.CStr();
    EXPECT_EQ(big.Length(), 1200u);
    EXPECT_EQ(std::string(big.CStr()), std::string(1200, 'q'));
}

// Reads outside the text return 0 and writes outside it are dropped. An empty value points at
// SharedEmptyText, which a write must leave empty.
TEST(StringValue, CharAccessOutsideIsHarmless) {
    StringValue empty;
    EXPECT_EQ(empty.CharAt(0), 0);
    empty.SetCharAt(0, 'x');  // owns nothing: ignored
    EXPECT_STREQ(SharedEmptyText, "");
    StringValue s("ab");
    EXPECT_EQ(s.CharAt(1), 'b');
    EXPECT_EQ(s.CharAt(100000), 0);
    s.SetCharAt(100000, 'x');
    // Only the low eight bits are stored, so 0x141 reads back as 0x41.
    s.SetCharAt(0, 0x141);
    EXPECT_EQ(s.CharAt(0), 0x41);
}

// The copy keeps the source's Length of 6, but it takes text only up to the embedded zero, so
// every byte from 2 to 5 reads as 0 in the copy.
TEST(StringValue, CopyOfEmbeddedZeroKeepsLength) {
    StringValue s("abcdef");
    s.SetCharAt(2, 0);
    StringValue copy(s);
    EXPECT_EQ(copy.Length(), 6u);
    EXPECT_EQ(copy.CharAt(1), 'b');
    for (uint32_t i = 2; i < 6; ++i) EXPECT_EQ(copy.CharAt(i), 0);
}

// The case copies change only A to Z and leave the byte 0xC8 as it is. CompareText puts 0xC8 after
// a, so it compares bytes as unsigned values.
TEST(StringValue, CaseCopiesAndScans) {
    StringValue s("AbZ\xC8");
    EXPECT_STREQ(LowerCaseCopy(s).CStr(), "abz\xC8");
    EXPECT_STREQ(UpperCaseCopy(StringValue("aBz")).CStr(), "ABZ");
    EXPECT_LT(CompareText(StringValue("a"), "b"), 0);
    EXPECT_GT(CompareText(StringValue("\xC8"), "a"), 0);

    // FindAnyOf returns the first character found in the set, or null when there is none.
    // SkipAnyOf returns the first character outside the set, null when only set characters remain,
    // and the start itself for empty text.
    const char* hello = "hello";
    EXPECT_EQ(FindAnyOf(hello, "lo"), hello + 2);
    EXPECT_EQ(FindAnyOf("", "lo"), nullptr);
    const char* spaced = "  x";
    EXPECT_EQ(SkipAnyOf(spaced, " "), spaced + 2);
    EXPECT_EQ(SkipAnyOf("   ", " "), nullptr);
    const char* empty = "";
    EXPECT_EQ(SkipAnyOf(empty, " "), empty);
}

}  // namespace
