/*
 * Defines the language's string operators on StringValue: concatenation, assignment and appending
 * of numbers, and comparisons. Concatenation starts a new string from the left operand and appends
 * the right one, with numbers going through their number text. Comparisons of two texts go by
 * strcmp byte order. Comparisons that mix a number and a text read the text as a number by strtod
 * rules and compare the two numbers. Every comparison returns 1.0 for true and 0.0 for false.
 */
#include "core/StringOperators.h"

#include <cstring>
#include <functional>

#include "core/NumberText.h"

namespace {

// Lets TextRelation take either operand form. A StringValue gives its CStr, so strcmp stops at its
// first zero byte.
const char* TextOf(const StringValue& s) { return s.CStr(); }
const char* TextOf(const char* text) { return text; }

// The result starts as the left operand made into a string.
StringValue Start(const StringValue& left) { return StringValue(left); }
// A null left pointer would go straight to the constructor; texts are copied as they are.
StringValue Start(const char* left) { return StringValue(left); }
// A number starts as the text its constructor gives. For a double this is WriteNumberText's text,
// so 0.5 starts as ".5" and -0.5 as "-.5".
StringValue Start(int left) { return StringValue(left); }
StringValue Start(float left) { return StringValue(left); }
StringValue Start(double left) { return StringValue(left); }

// The right operand appended: strings and texts as they are, numbers
// through a temporary string of their text.
void Append(StringValue& result, const StringValue& right) { result += right; }
// Plain texts are appended as they are, with no conversion.
void Append(StringValue& result, const char* right) { result += right; }
// Numbers are appended through a temporary string: 1.0 gives "1", and 123.25 gives "123.25".
template <typename Number>
void Append(StringValue& result, Number right) {
    StringValue text(right);
    result += text;
}

template <typename Left, typename Right>
StringValue Join(const Left& left, const Right& right) {
    // Neither operand is changed; a new string is returned.
    StringValue result = Start(left);
    Append(result, right);
    return result;
}

// The Relation is applied to strcmp's sign against 0. Bytes compare as unsigned, so "B" < "a"
// gives 1.0, and "abc" < "abd" gives 1.0.
template <typename Relation, typename Left, typename Right>
double TextRelation(const Left& left, const Right& right) {
    return Relation()(std::strcmp(TextOf(left), TextOf(right)), 0) ? 1.0 : 0.0;
}

double NumberOf(int value) { return value; }
double NumberOf(float value) { return value; }
double NumberOf(double value) { return value; }
// Texts are read by strtod rules: " 12abc" reads as 12, and "abc" reads as 0.
double NumberOf(const StringValue& text) { return TextToNumber(text.CStr()); }
double NumberOf(const char* text) { return TextToNumber(text); }

// Both sides become doubles before the Relation is applied. A text that reads as NaN makes every
// relation but != give 0.0.
template <typename Relation, typename Left, typename Right>
double NumberRelation(const Left& left, const Right& right) {
    return Relation()(NumberOf(left), NumberOf(right)) ? 1.0 : 0.0;
}

}  // namespace

// Appending a number builds a temporary string from it and appends that text.
StringValue& StringValue::operator+=(int value) { return *this += StringValue(value); }
StringValue& StringValue::operator+=(float value) { return *this += StringValue(value); }
StringValue& StringValue::operator+=(double value) { return *this += StringValue(value); }

// Reserve(64) makes room for the 64 bytes that WriteIntegerText may write. The length is then set
// from the text length it returns.
StringValue& StringValue::operator=(int value) {
    Reserve(64);
    length = static_cast<uint32_t>(WriteIntegerText(value, data));
    return *this;
}

// The float is widened to double first and gets the 10-digit text of the widened value: 0.1f gives
// ".1000000015".
StringValue& StringValue::operator=(float value) { return *this = static_cast<double>(value); }

// The 64 reserved bytes match FormatNumber's buffer rule. 0 gives "0": FormatNumber writes ".0",
// and WriteNumberText turns that into "0".
StringValue& StringValue::operator=(double value) {
    Reserve(64);
    length = static_cast<uint32_t>(WriteNumberText(value, data));
    return *this;
}

// Concatenation of two StringValues copies the left operand and appends the right one.
StringValue operator+(const StringValue& left, const StringValue& right) { return Join(left, right); }
StringValue operator+(const StringValue& left, const char* right) { return Join(left, right); }
StringValue operator+(const char* left, const StringValue& right) { return Join(left, right); }
// A number on the left starts the result as its text: 3 + "x" gives "3x".
StringValue operator+(int left, const StringValue& right) { return Join(left, right); }
StringValue operator+(float left, const StringValue& right) { return Join(left, right); }
StringValue operator+(double left, const StringValue& right) { return Join(left, right); }
// A number on the right is appended as its text: "x" + 2.5 gives "x2.5".
StringValue operator+(const StringValue& left, int right) { return Join(left, right); }
StringValue operator+(const StringValue& left, float right) { return Join(left, right); }
StringValue operator+(const StringValue& left, double right) { return Join(left, right); }
// StringConcat covers the pairs where neither operand is a StringValue. C++ allows no overloaded
// operator+ on two plain pointers, or on a pointer and a number.
StringValue StringConcat(const char* left, const char* right) { return Join(left, right); }
StringValue StringConcat(int left, const char* right) { return Join(left, right); }
StringValue StringConcat(float left, const char* right) { return Join(left, right); }
StringValue StringConcat(double left, const char* right) { return Join(left, right); }
StringValue StringConcat(const char* left, int right) { return Join(left, right); }
StringValue StringConcat(const char* left, float right) { return Join(left, right); }
StringValue StringConcat(const char* left, double right) { return Join(left, right); }

// Different lengths give 0.0 at once. Equal lengths fall to strcmp, which stops at the first zero
// byte.
double operator==(const StringValue& left, const StringValue& right) {
    if (left.Length() != right.Length()) return 0.0;
    return TextRelation<std::equal_to<int>>(left, right);
}
// A plain text carries no length, so strcmp alone decides.
double operator==(const StringValue& left, const char* right) { return TextRelation<std::equal_to<int>>(left, right); }
double operator==(const char* left, const StringValue& right) { return TextRelation<std::equal_to<int>>(left, right); }
// Unlike ==, != between two StringValues has no length test; strcmp alone decides.
double operator!=(const StringValue& left, const StringValue& right) { return TextRelation<std::not_equal_to<int>>(left, right); }
double operator!=(const StringValue& left, const char* right) { return TextRelation<std::not_equal_to<int>>(left, right); }
double operator!=(const char* left, const StringValue& right) { return TextRelation<std::not_equal_to<int>>(left, right); }
// These are byte-order comparisons and never read the texts as numbers, so "10" < "9" gives 1.0.
double operator<(const StringValue& left, const StringValue& right) { return TextRelation<std::less<int>>(left, right); }
double operator<(const StringValue& left, const char* right) { return TextRelation<std::less<int>>(left, right); }
double operator<(const char* left, const StringValue& right) { return TextRelation<std::less<int>>(left, right); }
// "b" > "abc" gives 1.0: the first bytes decide, not the length.
double operator>(const StringValue& left, const StringValue& right) { return TextRelation<std::greater<int>>(left, right); }
double operator>(const StringValue& left, const char* right) { return TextRelation<std::greater<int>>(left, right); }
double operator>(const char* left, const StringValue& right) { return TextRelation<std::greater<int>>(left, right); }
// "ab" <= "abc" gives 1.0, because the shorter text ends first and strcmp returns a negative
// value.
double operator<=(const StringValue& left, const StringValue& right) { return TextRelation<std::less_equal<int>>(left, right); }
double operator<=(const StringValue& left, const char* right) { return TextRelation<std::less_equal<int>>(left, right); }
double operator<=(const char* left, const StringValue& right) { return TextRelation<std::less_equal<int>>(left, right); }
// Equal texts make both <= and >= give 1.0.
double operator>=(const StringValue& left, const StringValue& right) { return TextRelation<std::greater_equal<int>>(left, right); }
double operator>=(const StringValue& left, const char* right) { return TextRelation<std::greater_equal<int>>(left, right); }
double operator>=(const char* left, const StringValue& right) { return TextRelation<std::greater_equal<int>>(left, right); }

// The same strcmp rule as the StringValue operators, for two plain texts.
double StringEqual(const char* left, const char* right) { return TextRelation<std::equal_to<int>>(left, right); }
double StringNotEqual(const char* left, const char* right) { return TextRelation<std::not_equal_to<int>>(left, right); }
double StringLess(const char* left, const char* right) { return TextRelation<std::less<int>>(left, right); }
double StringGreater(const char* left, const char* right) { return TextRelation<std::greater<int>>(left, right); }
double StringLessEqual(const char* left, const char* right) { return TextRelation<std::less_equal<int>>(left, right); }
double StringGreaterEqual(const char* left, const char* right) { return TextRelation<std::greater_equal<int>>(left, right); }

// A number on either side makes the comparison numeric: 5 == "5.0" gives 1.0, and 2 < "10" gives
// 1.0, while "2" < "10" between two texts gives 0.0.
double operator==(int left, const StringValue& right) { return NumberRelation<std::equal_to<double>>(left, right); }
double operator==(const StringValue& left, int right) { return NumberRelation<std::equal_to<double>>(left, right); }
// Float operands are widened, so 0.1f == "0.1" gives 0.0: the widened float is not the double that
// strtod reads.
double operator==(float left, const StringValue& right) { return NumberRelation<std::equal_to<double>>(left, right); }
double operator==(const StringValue& left, float right) { return NumberRelation<std::equal_to<double>>(left, right); }
double operator==(double left, const StringValue& right) { return NumberRelation<std::equal_to<double>>(left, right); }
double operator==(const StringValue& left, double right) { return NumberRelation<std::equal_to<double>>(left, right); }
// A text that is not a number reads as 0, so 1 != "abc" gives 1.0 and 0 != "abc" gives 0.0.
double operator!=(int left, const StringValue& right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double operator!=(const StringValue& left, int right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double operator!=(float left, const StringValue& right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double operator!=(const StringValue& left, float right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double operator!=(double left, const StringValue& right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double operator!=(const StringValue& left, double right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
// 1 < " 2" gives 1.0, because strtod skips the leading blank.
double operator<(int left, const StringValue& right) { return NumberRelation<std::less<double>>(left, right); }
double operator<(const StringValue& left, int right) { return NumberRelation<std::less<double>>(left, right); }
double operator<(float left, const StringValue& right) { return NumberRelation<std::less<double>>(left, right); }
double operator<(const StringValue& left, float right) { return NumberRelation<std::less<double>>(left, right); }
double operator<(double left, const StringValue& right) { return NumberRelation<std::less<double>>(left, right); }
double operator<(const StringValue& left, double right) { return NumberRelation<std::less<double>>(left, right); }
// "3x" > 2 gives 1.0: the text reads as 3 and the "x" is ignored.
double operator>(int left, const StringValue& right) { return NumberRelation<std::greater<double>>(left, right); }
double operator>(const StringValue& left, int right) { return NumberRelation<std::greater<double>>(left, right); }
double operator>(float left, const StringValue& right) { return NumberRelation<std::greater<double>>(left, right); }
double operator>(const StringValue& left, float right) { return NumberRelation<std::greater<double>>(left, right); }
double operator>(double left, const StringValue& right) { return NumberRelation<std::greater<double>>(left, right); }
double operator>(const StringValue& left, double right) { return NumberRelation<std::greater<double>>(left, right); }
// A text that reads as NaN gives 0.0 here on either side.
double operator<=(int left, const StringValue& right) { return NumberRelation<std::less_equal<double>>(left, right); }
double operator<=(const StringValue& left, int right) { return NumberRelation<std::less_equal<double>>(left, right); }
double operator<=(float left, const StringValue& right) { return NumberRelation<std::less_equal<double>>(left, right); }
double operator<=(const StringValue& left, float right) { return NumberRelation<std::less_equal<double>>(left, right); }
double operator<=(double left, const StringValue& right) { return NumberRelation<std::less_equal<double>>(left, right); }
double operator<=(const StringValue& left, double right) { return NumberRelation<std::less_equal<double>>(left, right); }
// "1e3" >= 1000 gives 1.0, because strtod reads the exponent.
double operator>=(int left, const StringValue& right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double operator>=(const StringValue& left, int right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double operator>=(float left, const StringValue& right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double operator>=(const StringValue& left, float right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double operator>=(double left, const StringValue& right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double operator>=(const StringValue& left, double right) { return NumberRelation<std::greater_equal<double>>(left, right); }
// These are the number-and-text comparisons for plain texts, which cannot take an overloaded
// operator. They follow the same rule as the StringValue operators above.
double StringEqual(int left, const char* right) { return NumberRelation<std::equal_to<double>>(left, right); }
double StringEqual(const char* left, int right) { return NumberRelation<std::equal_to<double>>(left, right); }
double StringEqual(float left, const char* right) { return NumberRelation<std::equal_to<double>>(left, right); }
double StringEqual(const char* left, float right) { return NumberRelation<std::equal_to<double>>(left, right); }
double StringEqual(double left, const char* right) { return NumberRelation<std::equal_to<double>>(left, right); }
double StringEqual(const char* left, double right) { return NumberRelation<std::equal_to<double>>(left, right); }
// As with !=, StringNotEqual(0, "abc") gives 0.0 because "abc" reads as 0.
double StringNotEqual(int left, const char* right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double StringNotEqual(const char* left, int right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double StringNotEqual(float left, const char* right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double StringNotEqual(const char* left, float right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double StringNotEqual(double left, const char* right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
double StringNotEqual(const char* left, double right) { return NumberRelation<std::not_equal_to<double>>(left, right); }
// StringLess("2", 10) gives 1.0, a numeric comparison, unlike StringLess("2", "10").
double StringLess(int left, const char* right) { return NumberRelation<std::less<double>>(left, right); }
double StringLess(const char* left, int right) { return NumberRelation<std::less<double>>(left, right); }
double StringLess(float left, const char* right) { return NumberRelation<std::less<double>>(left, right); }
double StringLess(const char* left, float right) { return NumberRelation<std::less<double>>(left, right); }
double StringLess(double left, const char* right) { return NumberRelation<std::less<double>>(left, right); }
double StringLess(const char* left, double right) { return NumberRelation<std::less<double>>(left, right); }
// "" reads as 0, so StringGreater(1, "") gives 1.0.
double StringGreater(int left, const char* right) { return NumberRelation<std::greater<double>>(left, right); }
double StringGreater(const char* left, int right) { return NumberRelation<std::greater<double>>(left, right); }
double StringGreater(float left, const char* right) { return NumberRelation<std::greater<double>>(left, right); }
double StringGreater(const char* left, float right) { return NumberRelation<std::greater<double>>(left, right); }
double StringGreater(double left, const char* right) { return NumberRelation<std::greater<double>>(left, right); }
double StringGreater(const char* left, double right) { return NumberRelation<std::greater<double>>(left, right); }
// Equal values after conversion give 1.0: StringLessEqual(4, "4.0").
double StringLessEqual(int left, const char* right) { return NumberRelation<std::less_equal<double>>(left, right); }
double StringLessEqual(const char* left, int right) { return NumberRelation<std::less_equal<double>>(left, right); }
double StringLessEqual(float left, const char* right) { return NumberRelation<std::less_equal<double>>(left, right); }
double StringLessEqual(const char* left, float right) { return NumberRelation<std::less_equal<double>>(left, right); }
double StringLessEqual(double left, const char* right) { return NumberRelation<std::less_equal<double>>(left, right); }
double StringLessEqual(const char* left, double right) { return NumberRelation<std::less_equal<double>>(left, right); }
// StringGreaterEqual(5.5, "5.49") gives 1.0, because the text reads as 5.49.
double StringGreaterEqual(int left, const char* right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double StringGreaterEqual(const char* left, int right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double StringGreaterEqual(float left, const char* right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double StringGreaterEqual(const char* left, float right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double StringGreaterEqual(double left, const char* right) { return NumberRelation<std::greater_equal<double>>(left, right); }
double StringGreaterEqual(const char* left, double right) { return NumberRelation<std::greater_equal<double>>(left, right); }

// This gives a three-way result with the text read as a number: "3" against 5 gives -1, and "7"
// against 5 gives 1. A NaN on either side passes neither test and gives 0, the same as equal.
int CompareNumberWithText(const StringValue& text, const double& number) {
    double value = NumberOf(text);
    if (value < number) return -1;
    if (value > number) return 1;
    return 0;
}
