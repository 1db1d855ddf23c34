// String commands that split a text into a string array and replace parts
// of a text.
#pragma once

#include "core/StringValue.h"

struct StringArray;

// Cuts source at every byte of delimiters and puts the pieces into array
// (redimensioned to their number); returns the number of pieces. Leading
// delimiters and runs between pieces give no piece; a run at the end gives
// an empty piece for each delimiter after its first.
double SplitString(const StringValue& source, StringArray& array, const StringValue& delimiters);

// Replaces every occurrence of search in s, left to right, going on after
// each inserted replacement; s is changed and a copy of it returned. An
// empty search leaves s unchanged.
StringValue ReplaceAll(StringValue& s, const StringValue& search, const StringValue& replacement);
