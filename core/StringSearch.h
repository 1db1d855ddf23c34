// String commands that search and cut texts. Positions are 0-based bytes.
#pragma once

#include "core/StringValue.h"

// Position of the first occurrence of needle in haystack (strstr rules), -1
// when there is none, 0 for an empty needle.
double FindText(const StringValue& haystack, const StringValue& needle);
double FindText(const StringValue& haystack, const char* needle);
double FindText(const char* haystack, const StringValue& needle);
double FindText(const char* haystack, const char* needle);

// count characters of s from position start; the part up to the end of s
// when fewer are left; empty when count <= 0 or start lies outside s.
StringValue Substring(const StringValue& s, double start, double count);
