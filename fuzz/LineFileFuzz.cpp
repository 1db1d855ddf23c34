// Line files: the input is a text file, selected as the line commands
// select one, and read and changed with them. The table's written form must
// read back as the same table, also after a line is put from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/StringValue.h"
#include "files/LineFile.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

const char kName[] = "fuzz.txt";

// The table as the writer writes it and the reader reads it back.
void ReadBack(const LineFile& table, LineFile& copy) {
    fuzzsupport::OutputStream written;
    if (!table.Write(written.get())) fuzzsupport::Fail("writing to memory failed");
    const std::string text = written.Text();
    fuzzsupport::InputStream again(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    copy.Load("copy.txt", again.get());
}

void ExpectSameLines(const LineFile& a, const LineFile& b) {
    if (a.highest != b.highest) fuzzsupport::Fail("the written table reads back with another line count");
    for (int i = 0; i <= a.highest; ++i)
        if (std::strcmp(a.lines[i], b.lines[i]) != 0) fuzzsupport::Fail("a written line reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    g_lineFile.Clear();
    {
        fuzzsupport::InputStream file(data, size);
        g_lineFile.Load(kName, file.get());
    }
    fuzzsupport::RunGuarded([&] {
        StringValue line;
        for (int index = -1; index <= kLineFileLines; ++index) GetFileLine(kName, index, line);
        auto copy = std::make_unique<LineFile>();
        ReadBack(g_lineFile, *copy);
        ExpectSameLines(g_lineFile, *copy);

        const std::string text(reinterpret_cast<const char*>(data), size);
        const int index = size > 0 ? data[0] : 0;
        PutFileLine(kName, index, StringValue(text.c_str()));
        ReadBack(g_lineFile, *copy);
        ExpectSameLines(g_lineFile, *copy);
        copy->Clear();
    });
    g_lineFile.Clear();
    return 0;
}
