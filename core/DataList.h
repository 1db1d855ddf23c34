// DATA values of a translated program: RESTORE selects a block, READ takes
// its next value.
#pragma once

#include <cstdint>

class StringValue;

// One DATA value: a number, or a text when text is not null.
struct DataItem {
    double number;
    const char* text;
};

// One DATA block.
struct DataList {
    const DataItem* items;
    int32_t count;
    int32_t next;
};

// The block READ takes from; null until the first RESTORE.
extern DataList* g_currentDataList;

// RESTORE: rewinds the list and makes it the current one.
void RestoreData(DataList& list);
// READ into a number: a text item is read by strtod rules. Runtime error 20
// when there is no current list or no value left.
void ReadDataNumber(double& out);
// READ into a string: a number item gives its number text. Runtime error 20
// as above.
void ReadDataString(StringValue& out);
