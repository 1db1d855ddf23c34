#include "files/LineFile.h"

#include <cstdio>
#include <cstring>

#include "core/ExitWriteBack.h"
#include "core/NumberConversion.h"
#include "core/NumberText.h"
#include "core/RuntimeError.h"
#include "core/StaticOrder.h"
#include "core/StringValue.h"
#include "files/FileChannel.h"
#include "files/FileLookup.h"
#include "files/PathResolver.h"

LineFile g_lineFile GP2X_STATIC_ORDER(kStaticOrderLineFiles);

namespace {

// Reads one physical line into a slot: at most 1023 bytes are kept and the
// rest of a longer line is dropped, so slot n is always line n of the file.
bool ReadSlot(FILE* f, char* slot) {
    char chunk[kLineFileSlot + 1];
    int64_t position = 0;
    int n = ReadChunkedLine(f, chunk, kLineFileSlot, position);
    if (n < 0) return false;
    if (n == kLineFileSlot) {
        // No LF within the slot's room: skip to the end of this line.
        char rest[kLineFileSlot + 1];
        while (ReadChunkedLine(f, rest, kLineFileSlot, position) == kLineFileSlot) {
        }
        n = kLineFileSlot - 1;
    }
    std::memcpy(slot, chunk, static_cast<size_t>(n));
    slot[n] = 0;
    return true;
}

// A text is kept up to its first LF: written back, an LF would start a new
// line and move every later line of the file.
void StoreLine(int index, const char* text) {
    size_t n = std::strcspn(text, "\n");
    if (n > kLineFileSlot - 1) n = kLineFileSlot - 1;
    std::memcpy(g_lineFile.lines[index], text, n);
    g_lineFile.lines[index][n] = 0;
    if (index > g_lineFile.highest) g_lineFile.highest = index;
    g_lineFile.dirty = 1;
}

}  // namespace

LineFile::LineFile() {
    std::memset(lines, 0, sizeof lines);
}

LineFile::~LineFile() { Open(nullptr); }

bool LineFile::Write(FILE* stream) const {
    bool ok = true;
    for (int i = 0; ok && i <= highest; ++i) {
        size_t n = std::strlen(lines[i]);
        ok = (n == 0 || std::fwrite(lines[i], 1, n, stream) == n) && std::fwrite("\r\n", 1, 2, stream) == 2;
    }
    return ok;
}

void LineFile::WriteBack() {
    if (name.empty() || dirty == 0) return;
    FILE* f = OpenForWriting(name.c_str());
    if (f == nullptr) return;
    const bool ok = Write(f);
    // A failed write keeps the previous file whole.
    if (!ok) AbandonWriting(f);
    if (std::fclose(f) == 0 && ok) dirty = 0;
}

void LineFile::Clear() {
    std::memset(lines, 0, sizeof lines);
    dirty = 0;
    highest = 0;
    name.clear();
}

void LineFile::Load(const char* newName, FILE* stream) {
    WriteBack();
    Clear();
    name = newName;
    for (int i = 0; i < kLineFileLines && ReadSlot(stream, lines[i]); ++i) highest = i;
}

double LineFile::Open(const char* newName) {
    if (newName != nullptr && name == newName) return 0.0;
    WriteBack();
    Clear();
    if (newName == nullptr) return 0.0;
    name = newName;

    char path[1024];
    bool resolved = false;
    if (name.size() < sizeof path) {
        std::memcpy(path, name.c_str(), name.size() + 1);
        if (g_generalResolver != nullptr)
            resolved = g_generalResolver->Resolve(path, path, sizeof path) == 1;
        else
            resolved = true;  // no resolver: the name is the path
    }
    char found[1024];
    FILE* f = nullptr;
    if (resolved && GetNoCaseName4Input(path, found) == 1) f = std::fopen(found, "rb");
    if (f == nullptr) {
        RecordRuntimeError(kErrorFile);
        return 3.0;
    }
    Load(newName, f);
    std::fclose(f);
    return 0.0;
}

double GetFileLine(const char* file, int index, StringValue& variable) {
    if (index < 0 || index >= kLineFileLines) {
        variable = "NO_DATA";
        RecordRuntimeError(kErrorChannelOrAlloc);
        return 7.0;
    }
    double result = g_lineFile.Open(file);
    if (result != 0.0) {
        variable = "NO_FILE";
        return result;
    }
    const char* text = g_lineFile.lines[index];
    size_t n = std::strlen(text);
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) < 32) --n;
    if (n == 0) {
        variable = "NO_DATA";
    } else {
        char copy[kLineFileSlot];
        std::memcpy(copy, text, n);
        copy[n] = 0;
        variable = copy;
    }
    return 0.0;
}

double GetFileLine(const StringValue& file, double index, StringValue& variable) {
    return GetFileLine(file.CStr(), NumberToInt(index), variable);
}

double GetFileLineNumber(const StringValue& file, double index, double& variable) {
    StringValue text;
    double result = GetFileLine(file, index, text);
    variable = TextToNumber(text.CStr());
    return result;
}

void PutFileLine(const char* file, int index, const StringValue& text) {
    if (index < 0 || index >= kLineFileLines) {
        RecordRuntimeError(kErrorChannelOrAlloc);
        return;
    }
    g_lineFile.Open(file);
    StoreLine(index, text.CStr());
}

void PutFileLine(const StringValue& file, double index, const StringValue& text) {
    PutFileLine(file.CStr(), NumberToInt(index), text);
}

void PutFileLineNumber(const StringValue& file, double index, double value) {
    StringValue text(value);
    PutFileLine(file, index, text);
}

void WriteBackLineFile() { g_lineFile.WriteBack(); }

namespace {
// Written back before another program replaces this one, too.
[[maybe_unused]] const bool kWriteBackRegistered = RegisterWriteBack(WriteBackLineFile);
}  // namespace
