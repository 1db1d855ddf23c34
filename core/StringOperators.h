// The language's string operators: concatenation of strings, texts and
// numbers, text comparisons and number-with-text comparisons.
//
// Pairings that involve a StringValue are C++ operators. Pairings of two
// built-in kinds (text with text, number with text) cannot be, so they are
// the named functions StringConcat, StringEqual, StringNotEqual, StringLess,
// StringGreater, StringLessEqual and StringGreaterEqual with the same rules.
// Comparisons give the truth values 1.0 and 0.0.
//
// Appending and assigning numbers are members of StringValue.
#pragma once

#include "core/StringValue.h"

// Concatenation: a new string from the left operand, then the right one appended.
StringValue operator+(const StringValue& left, const StringValue& right);
StringValue operator+(const StringValue& left, const char* right);
StringValue operator+(const char* left, const StringValue& right);
StringValue operator+(int left, const StringValue& right);
StringValue operator+(float left, const StringValue& right);
StringValue operator+(double left, const StringValue& right);
StringValue operator+(const StringValue& left, int right);
StringValue operator+(const StringValue& left, float right);
StringValue operator+(const StringValue& left, double right);
// The same for two operands of built-in kinds.
StringValue StringConcat(const char* left, const char* right);
StringValue StringConcat(int left, const char* right);
StringValue StringConcat(float left, const char* right);
StringValue StringConcat(double left, const char* right);
StringValue StringConcat(const char* left, int right);
StringValue StringConcat(const char* left, float right);
StringValue StringConcat(const char* left, double right);

// Text comparisons (strcmp of the texts, bytes unsigned): 1.0 or 0.0.
// == of two strings gives 0.0 at once when their lengths differ.
double operator==(const StringValue& left, const StringValue& right);
double operator==(const StringValue& left, const char* right);
double operator==(const char* left, const StringValue& right);
double operator!=(const StringValue& left, const StringValue& right);
double operator!=(const StringValue& left, const char* right);
double operator!=(const char* left, const StringValue& right);
double operator<(const StringValue& left, const StringValue& right);
double operator<(const StringValue& left, const char* right);
double operator<(const char* left, const StringValue& right);
double operator>(const StringValue& left, const StringValue& right);
double operator>(const StringValue& left, const char* right);
double operator>(const char* left, const StringValue& right);
double operator<=(const StringValue& left, const StringValue& right);
double operator<=(const StringValue& left, const char* right);
double operator<=(const char* left, const StringValue& right);
double operator>=(const StringValue& left, const StringValue& right);
double operator>=(const StringValue& left, const char* right);
double operator>=(const char* left, const StringValue& right);
double StringEqual(const char* left, const char* right);
double StringNotEqual(const char* left, const char* right);
double StringLess(const char* left, const char* right);
double StringGreater(const char* left, const char* right);
double StringLessEqual(const char* left, const char* right);
double StringGreaterEqual(const char* left, const char* right);

// Number and text comparisons: the text read as a number (strtod rules, no
// number gives 0), compared exactly; NaN makes every relation but != false.
double operator==(int left, const StringValue& right);
double operator==(const StringValue& left, int right);
double operator==(float left, const StringValue& right);
double operator==(const StringValue& left, float right);
double operator==(double left, const StringValue& right);
double operator==(const StringValue& left, double right);
double operator!=(int left, const StringValue& right);
double operator!=(const StringValue& left, int right);
double operator!=(float left, const StringValue& right);
double operator!=(const StringValue& left, float right);
double operator!=(double left, const StringValue& right);
double operator!=(const StringValue& left, double right);
double operator<(int left, const StringValue& right);
double operator<(const StringValue& left, int right);
double operator<(float left, const StringValue& right);
double operator<(const StringValue& left, float right);
double operator<(double left, const StringValue& right);
double operator<(const StringValue& left, double right);
double operator>(int left, const StringValue& right);
double operator>(const StringValue& left, int right);
double operator>(float left, const StringValue& right);
double operator>(const StringValue& left, float right);
double operator>(double left, const StringValue& right);
double operator>(const StringValue& left, double right);
double operator<=(int left, const StringValue& right);
double operator<=(const StringValue& left, int right);
double operator<=(float left, const StringValue& right);
double operator<=(const StringValue& left, float right);
double operator<=(double left, const StringValue& right);
double operator<=(const StringValue& left, double right);
double operator>=(int left, const StringValue& right);
double operator>=(const StringValue& left, int right);
double operator>=(float left, const StringValue& right);
double operator>=(const StringValue& left, float right);
double operator>=(double left, const StringValue& right);
double operator>=(const StringValue& left, double right);
// The same with a plain text.
double StringEqual(int left, const char* right);
double StringEqual(const char* left, int right);
double StringEqual(float left, const char* right);
double StringEqual(const char* left, float right);
double StringEqual(double left, const char* right);
double StringEqual(const char* left, double right);
double StringNotEqual(int left, const char* right);
double StringNotEqual(const char* left, int right);
double StringNotEqual(float left, const char* right);
double StringNotEqual(const char* left, float right);
double StringNotEqual(double left, const char* right);
double StringNotEqual(const char* left, double right);
double StringLess(int left, const char* right);
double StringLess(const char* left, int right);
double StringLess(float left, const char* right);
double StringLess(const char* left, float right);
double StringLess(double left, const char* right);
double StringLess(const char* left, double right);
double StringGreater(int left, const char* right);
double StringGreater(const char* left, int right);
double StringGreater(float left, const char* right);
double StringGreater(const char* left, float right);
double StringGreater(double left, const char* right);
double StringGreater(const char* left, double right);
double StringLessEqual(int left, const char* right);
double StringLessEqual(const char* left, int right);
double StringLessEqual(float left, const char* right);
double StringLessEqual(const char* left, float right);
double StringLessEqual(double left, const char* right);
double StringLessEqual(const char* left, double right);
double StringGreaterEqual(int left, const char* right);
double StringGreaterEqual(const char* left, int right);
double StringGreaterEqual(float left, const char* right);
double StringGreaterEqual(const char* left, float right);
double StringGreaterEqual(double left, const char* right);
double StringGreaterEqual(const char* left, double right);

// -1 when the text's number is below the number, 1 when above, 0 when equal
// or either is NaN.
int CompareNumberWithText(const StringValue& text, const double& number);
