// The data archive: the input is an archive file. Each of a few names is
// looked up and its entry read and unpacked as the path resolver does for
// an archive hit (the unpacked bytes stay in memory). The seeds hold
// entries of these names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/ArchiveCodec.h"
#include "files/DataArchive.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    static const char* const kWanted[] = {"smalfont.bmp", "titre.png", "Hit Score.ini", "notes.txt", "a"};
    fuzzsupport::InputStream archive(data, size);
    for (const char* wanted : kWanted) {
        ArchiveEntry entry;
        if (FindArchiveEntry(archive.get(), wanted, entry) != ArchiveStatus::Found) continue;
        if (entry.storedSize < 4 || entry.position < 0 ||
            entry.position + entry.storedSize > static_cast<int64_t>(size))
            fuzzsupport::Fail("an entry reaching outside the archive was found");
        std::vector<uint8_t> stored;
        if (!ReadArchiveEntry(archive.get(), entry, stored)) fuzzsupport::Fail("a found entry cannot be read");
        DataArchiveCodec codec;
        codec.Decompress(stored.data(), static_cast<int32_t>(stored.size()));
        (void)IsGoodUnpack(codec);
        char fileName[300];
        MakeArchiveTempName(entry, fileName, sizeof fileName);
        if (std::strlen(fileName) != 3 + 2 + std::strlen(entry.name))
            fuzzsupport::Fail("the temporary name is not dvl, two letters and the entry's name");
        codec.Reset();
    }
    return 0;
}
