// ListDirectory stores its listing in a StringArray of the runtime core.
#if __has_include("core/StringArray.h")
#include "core/StringArray.h"
#include "files/DirectoryCommands.h"

// Fills array with every directory name, then every file name, from the one listing; the result
// packs both counts, so 3 directories and 5 files give 3 * 65536 + 5 = 196613.
double ListDirectory(const StringValue& pattern, StringArray& array) {
    GrowList<StringValue> directories;
    GrowList<StringValue> files;
    CollectDirectoryListing(pattern.CStr(), directories, files);
    int32_t d = directories.count;
    int32_t f = files.count;
    // Sized for all entries at once; file i lands at index d + i.
    array.Dim(static_cast<double>(d) + f, 0, 0, 0);
    for (int32_t i = 0; i < d; ++i) array.data[i] = directories[i];
    for (int32_t i = 0; i < f; ++i) array.data[d + i] = files[i];
    return static_cast<double>(d) * 65536.0 + f;
}
#endif
