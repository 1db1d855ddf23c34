/*
 * Checks the string operators and their named-function twins: concatenation of text with text or
 * numbers, number assignment and appending, and the six comparisons. Numbers become text in a
 * short form: 0.5 as ".5", 2.0 as "2", and a float widened to double, so 0.1f shows as
 * ".1000000015". Text-to-text comparisons follow the sign of strcmp. A comparison between a number
 * and text compares the number with the text's leading number, read as TextToNumber reads it.
 * Comparison results are doubles, 1.0 or 0.0. Parameterized suites list the cases once and check
 * every pairing of StringValue, plain text and number kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/StringOperators.h"
#include "support/TestNames.h"

namespace {

// ------------------------------------------------------------ concatenation

TEST(StringConcatenation, EveryPairing) {
    StringValue ab("ab");
    StringValue cd("cd");
    struct Case {
        StringValue result;
        const char* text;
    };
    // Each concatenation builds a new value. The check after the table confirms that neither
    // operand changes.
    const Case cases[] = {
        {ab + cd, "abcd"},
        {ab + "x", "abx"},
        {"x" + ab, "xab"},
        {StringConcat("x", "y"), "xy"},
        {5 + ab, "5ab"},
        {ab + 5, "ab5"},
        {ab + -1, "ab-1"},
        {0.5 + ab, ".5ab"},
        {ab + 2.0, "ab2"},
        {0.1f + ab, ".1000000015ab"},
        {ab + 0.5f, "ab.5"},
        {ab + 0, "ab0"},
        {StringConcat(5, "px"), "5px"},
        {StringConcat("x=", 0.5), "x=.5"},
        {StringConcat(2.0, " cards"), "2 cards"},
        {StringConcat(0.1f, ""), ".1000000015"},
        {StringConcat("n", 7), "n7"},
        {StringConcat("f", 1.5f), "f1.5"},
        {StringConcat(-3, "x"), "-3x"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.result.CStr(), c.text);
        EXPECT_EQ(c.result.Length(), std::strlen(c.text));
    }
    EXPECT_STREQ(ab.CStr(), "ab");
    EXPECT_STREQ(cd.CStr(), "cd");
}

TEST(StringConcatenation, Capacities) {
    std::string long600(600, 'q');
    StringValue big(long600.c_str());
    // A 601-character result needs more than the 512-byte minimum, so it gets at least 1024. The
    // number-first and text-number forms must give exactly 1024.
    EXPECT_GE((big + "x").Capacity(), 1024u);
    EXPECT_GE((big + 1).Capacity(), 1024u);
    EXPECT_GE(("x" + big).Capacity(), 1024u);
    EXPECT_EQ(StringConcat(3, long600.c_str()).Capacity(), 1024u);
    EXPECT_EQ((3.0 + big).Capacity(), 1024u);
    EXPECT_EQ(StringConcat("a", "b").Capacity(), 512u);
}

TEST(StringNumbers, AppendAndAssign) {
    StringValue s("n=");
    s += 3.0;
    EXPECT_STREQ(s.CStr(), "n=3");
    StringValue t("n=");
    t += -1;
    EXPECT_STREQ(t.CStr(), "n=-1");
    // += appends the number's text and does no arithmetic: "n=-1" plus ".5" gives "n=-1.5".
    t += 0.5f;
    EXPECT_STREQ(t.CStr(), "n=-1.5");

    std::string long600(600, 'q');
    StringValue wide(long600.c_str());
    EXPECT_EQ(wide.Capacity(), 1024u);
    wide = 2.5;
    EXPECT_STREQ(wide.CStr(), "2.5");
    EXPECT_EQ(wide.Length(), 3u);
    // Assigning a number keeps the larger buffer the string already has.
    EXPECT_EQ(wide.Capacity(), 1024u);

    StringValue fresh;
    fresh = 2.5;
    EXPECT_EQ(fresh.Capacity(), 512u);
    fresh = 42;
    EXPECT_STREQ(fresh.CStr(), "42");
    // A literal 0 picks the integer overload, which writes "0". An empty text would be the wrong
    // result.
    fresh = 0;  // the integer, not a null text
    EXPECT_STREQ(fresh.CStr(), "0");
    fresh = 0.1f;
    EXPECT_STREQ(fresh.CStr(), ".1000000015");

    StringValue exact;
    exact.AssignExact("abc");
    exact = -7;
    EXPECT_STREQ(exact.CStr(), "-7");
    // Number assignment leaves a 512-byte buffer here, whatever AssignExact allocated before.
    EXPECT_EQ(exact.Capacity(), 512u);
}

// ----------------------------------------------------------- text comparisons

struct TextCase {
    const char* left;
    const char* right;
    int sign;  // of strcmp(left, right)
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << "\"" << c.left << "\" vs \"" << c.right << "\""; }

class TextComparisonTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextComparisonTest, AllPairingsAgree) {
    const TextCase& c = GetParam();
    // The expected results come from the case's strcmp sign, as the doubles the operators return.
    const double eq = c.sign == 0, ne = c.sign != 0, lt = c.sign < 0, gt = c.sign > 0, le = c.sign <= 0,
                 ge = c.sign >= 0;
    StringValue l(c.left), r(c.right);
    const char* lt_ = c.left;
    const char* rt = c.right;

    EXPECT_EQ(l == r, eq);
    EXPECT_EQ(l != r, ne);
    EXPECT_EQ(l < r, lt);
    EXPECT_EQ(l > r, gt);
    EXPECT_EQ(l <= r, le);
    EXPECT_EQ(l >= r, ge);

    EXPECT_EQ(l == rt, eq);
    EXPECT_EQ(l != rt, ne);
    EXPECT_EQ(l < rt, lt);
    EXPECT_EQ(l > rt, gt);
    EXPECT_EQ(l <= rt, le);
    EXPECT_EQ(l >= rt, ge);

    EXPECT_EQ(lt_ == r, eq);
    EXPECT_EQ(lt_ != r, ne);
    EXPECT_EQ(lt_ < r, lt);
    EXPECT_EQ(lt_ > r, gt);
    EXPECT_EQ(lt_ <= r, le);
    EXPECT_EQ(lt_ >= r, ge);

    EXPECT_EQ(StringEqual(lt_, rt), eq);
    EXPECT_EQ(StringNotEqual(lt_, rt), ne);
    EXPECT_EQ(StringLess(lt_, rt), lt);
    EXPECT_EQ(StringGreater(lt_, rt), gt);
    EXPECT_EQ(StringLessEqual(lt_, rt), le);
    EXPECT_EQ(StringGreaterEqual(lt_, rt), ge);
}

// "\xC8" sorts after "z", so bytes compare as unsigned. "Z" sorts before "a", so there is no case
// folding.
INSTANTIATE_TEST_SUITE_P(Texts, TextComparisonTest,
                         ::testing::Values(TextCase{"abc", "abd", -1}, TextCase{"abd", "abc", 1},
                                           TextCase{"ab", "ab", 0}, TextCase{"", "", 0}, TextCase{"", "a", -1},
                                           TextCase{"ab", "abc", -1}, TextCase{"\xC8", "z", 1},
                                           TextCase{"Z", "a", -1}),
                         [](const auto& info) {
                             return testsupport::TestNamePart(info.param.left) + "_vs_" +
                                    testsupport::TestNamePart(info.param.right);
                         });

TEST(TextComparison, StringEqualityLooksAtLengthsFirst) {
    StringValue stale("hello");
    // The stored length still says 5 while the bytes read "ab".
    std::strcpy(stale.GetBuffer(0), "ab");  // no recount: the length stays 5
    StringValue ab("ab");
    // == between two StringValues reports unequal because the stored lengths differ. == against
    // plain text and <= go by the bytes.
    EXPECT_EQ(stale == ab, 0.0);
    EXPECT_EQ(stale != ab, 0.0);
    EXPECT_EQ(stale == "ab", 1.0);
    EXPECT_EQ(stale <= ab, 1.0);
}

// ------------------------------------------------- number and text comparisons

struct NumberTextCase {
    double number;
    const char* text;
    int relation;  // number against the text's number: -1, 0, 1, or 2 for NaN
};

void PrintTo(const NumberTextCase& c, std::ostream* os) { *os << c.number << " vs \"" << c.text << "\""; }

// Every comparison of a number kind N (converted from the case's number)
// with the text, in both orders, as operators with a StringValue and as
// named functions with a plain text.
template <typename N>
void CheckNumberKind(const NumberTextCase& c, int relation) {
    const N n = static_cast<N>(c.number);
    StringValue s(c.text);
    const char* t = c.text;
    const bool nan = relation == 2;
    // A NaN on the text side makes every relation false except !=, which is true.
    const double eq = !nan && relation == 0, ne = nan || relation != 0, lt = !nan && relation < 0,
                 gt = !nan && relation > 0, le = !nan && relation <= 0, ge = !nan && relation >= 0;
    // number op text
    EXPECT_EQ(n == s, eq);
    EXPECT_EQ(n != s, ne);
    EXPECT_EQ(n < s, lt);
    EXPECT_EQ(n > s, gt);
    EXPECT_EQ(n <= s, le);
    EXPECT_EQ(n >= s, ge);
    EXPECT_EQ(StringEqual(n, t), eq);
    EXPECT_EQ(StringNotEqual(n, t), ne);
    EXPECT_EQ(StringLess(n, t), lt);
    EXPECT_EQ(StringGreater(n, t), gt);
    EXPECT_EQ(StringLessEqual(n, t), le);
    EXPECT_EQ(StringGreaterEqual(n, t), ge);
    // text op number: the mirrored relations
    EXPECT_EQ(s == n, eq);
    EXPECT_EQ(s != n, ne);
    EXPECT_EQ(s < n, gt);
    EXPECT_EQ(s > n, lt);
    EXPECT_EQ(s <= n, ge);
    EXPECT_EQ(s >= n, le);
    EXPECT_EQ(StringEqual(t, n), eq);
    EXPECT_EQ(StringNotEqual(t, n), ne);
    EXPECT_EQ(StringLess(t, n), gt);
    EXPECT_EQ(StringGreater(t, n), lt);
    EXPECT_EQ(StringLessEqual(t, n), ge);
    EXPECT_EQ(StringGreaterEqual(t, n), le);
}

class NumberTextComparisonTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextComparisonTest, AllKindsAndOrders) {
    const NumberTextCase& c = GetParam();
    CheckNumberKind<double>(c, c.relation);
    // The int and float kinds, where the case's number is one of theirs.
    if (c.number == static_cast<int>(c.number)) {
        SCOPED_TRACE("int");
        CheckNumberKind<int>(c, c.relation);
    }
    if (c.number == static_cast<float>(c.number)) {
        SCOPED_TRACE("float");
        CheckNumberKind<float>(c, c.relation);
    }
}

// The text side is read by its leading number: "abc" and "" give 0, "12abc" gives 12, " 7" gives 7
// and ".5" gives 0.5. "nan" gives NaN, which is relation 2. "inf" gives infinity, so it exceeds
// 1e300.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextComparisonTest,
    ::testing::Values(NumberTextCase{0, "abc", 0}, NumberTextCase{0, "", 0}, NumberTextCase{12, "12abc", 0},
                      NumberTextCase{5, " 7", -1}, NumberTextCase{8, " 7", 1}, NumberTextCase{2.5, "2.5", 0},
                      NumberTextCase{1000, "1e3", 0}, NumberTextCase{-1, ".5", -1},
                      NumberTextCase{0.1, "0.1", 0}, NumberTextCase{3, "nan", 2},
                      NumberTextCase{0, "nan", 2}, NumberTextCase{1e300, "inf", -1}),
    [](const auto& info) {
        return testsupport::TestNamePart(info.param.number) + "_vs_" + testsupport::TestNamePart(info.param.text);
    });

TEST(NumberTextComparison, FloatIsWidenedExactly) {
    // 0.1f widens to a double that is not 0.1, so it is unequal to "0.1". It also differs from the
    // parsed ".1000000015", even though that is how 0.1f prints. 0.5f widens exactly and matches
    // ".5".
    EXPECT_EQ(0.1f == StringValue("0.1"), 0.0);
    EXPECT_EQ(StringEqual(0.1f, "0.1"), 0.0);
    EXPECT_EQ(0.1f != StringValue(".1000000015"), 1.0);
    EXPECT_EQ(0.5f == StringValue(".5"), 1.0);
    EXPECT_EQ(std::nan("") == StringValue("1"), 0.0);
    EXPECT_EQ(std::nan("") != StringValue("1"), 1.0);
}

TEST(NumberTextComparison, CompareNumberWithText) {
    struct Case {
        const char* text;
        double number;
        int result;
    };
    // The result is the sign of the text's number against the number: "10" against 9.5 gives 1. A
    // NaN on either side gives 0, while the operators report NaN as unequal.
    for (Case c : {Case{"10", 9.5, 1}, Case{"abc", 0, 0}, Case{"-1", 0, -1}, Case{"nan", 1, 0},
                   Case{"5", std::nan(""), 0}, Case{"2.5", 2.5, 0}}) {
        EXPECT_EQ(CompareNumberWithText(StringValue(c.text), c.number), c.result) << c.text << " " << c.number;
    }
}

}  // namespace
