/*
 * Holds READ state in g_currentDataList, which RestoreData sets. Each read then takes the next
 * item of that list.
 */
#include "core/DataList.h"

#include "core/NumberText.h"
#include "core/RuntimeError.h"
#include "core/StringValue.h"

DataList* g_currentDataList = nullptr;

namespace {
const DataItem& TakeNextItem() {
    DataList* list = g_currentDataList;
    // Both bounds are checked, so a list with count 0 raises error 20 on its first READ.
    if (list == nullptr || list->next < 0 || list->next >= list->count) RaiseRuntimeError(kErrorNoData);
    return list->items[list->next++];
}
}  // namespace

void RestoreData(DataList& list) {
    list.next = 0;
    g_currentDataList = &list;
}

void ReadDataNumber(double& out) {
    const DataItem& item = TakeNextItem();
    out = item.text != nullptr ? TextToNumber(item.text) : item.number;
}

void ReadDataString(StringValue& out) {
    const DataItem& item = TakeNextItem();
    if (item.text != nullptr)
        out = item.text;
    else
        out = StringValue(item.number);
}
