#include "files/IniStore.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/ExitWriteBack.h"
#include "core/StaticOrder.h"
#include "files/FileChannel.h"
#include "files/FileLookup.h"
#include "files/PathResolver.h"

IniStore g_iniStore GP2X_STATIC_ORDER(kStaticOrderIniStore);

namespace {

constexpr size_t kLineLength = 1024;  // the longest line the reader takes whole

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// The text up to its first CR or LF (a written line must stay one line).
size_t SingleLineLength(const char* text) { return std::strcspn(text, "\r\n"); }

StringValue Slice(const char* text, size_t n) {
    StringValue s;
    char* buffer = s.GetBuffer(static_cast<uint32_t>(n));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    s.RecountLength();
    return s;
}

void AppendPair(GrowList<IniPair>& pairs, const StringValue& key, const StringValue& value) {
    IniPair pair;
    pair.key = key;
    pair.value = value;
    pairs.Append(std::move(pair));
}

// The loader's state: the section being filled.
struct PendingSection {
    IniSection section;
    PendingSection() {
        section.pairs.step = 32;
        section.pairs.minimum = 32;
    }
    // Stores the section's pairs by moving them (a copy of a section with
    // many keys would copy every string). The pending section keeps its
    // name: pairs after a header without a name go on under it.
    void FlushInto(IniStore& store) {
        if (section.pairs.count == 0) return;
        IniSection stored;
        stored.name = section.name;
        stored.pairs = std::move(section.pairs);
        store.sections.Append(std::move(stored));
    }
};

void ParseLine(IniStore& store, PendingSection& pending, const char* line) {
    const char* p = SkipBlanks(line);
    if (*p == 0 || *p == ';') return;
    if (*p == '[') {
        p = SkipBlanks(p + 1);
        size_t n = std::strcspn(p, " \t\r\n=");
        if (n > 0 && p[n - 1] == ']') --n;
        pending.FlushInto(store);
        if (n > 0) pending.section.name = Slice(p, n);
        return;
    }
    size_t keyLength = std::strcspn(p, "= \t\r\n");
    const char* q = SkipBlanks(p + keyLength);
    if (*q != '=') return;
    const char* value = SkipBlanks(q + 1);
    size_t valueLength = std::strlen(value);
    while (valueLength > 0 && static_cast<unsigned char>(value[valueLength - 1]) < 32) --valueLength;
    if (valueLength == 0) return;
    AppendPair(pending.section.pairs, Slice(p, keyLength), Slice(value, valueLength));
}

bool WriteText(FILE* f, const char* text, size_t n) {
    return n == 0 || std::fwrite(text, 1, n, f) == n;
}

// Writes a, the first n bytes of b, c and CR LF.
bool WriteLine(FILE* f, const char* a, const char* b, size_t n, const char* c) {
    bool ok = WriteText(f, a, std::strlen(a));
    ok = ok && WriteText(f, b, n);
    ok = ok && WriteText(f, c, std::strlen(c));
    return ok && WriteText(f, "\r\n", 2);
}

}  // namespace

IniSection::IniSection(const IniSection& other) : name(other.name) {
    if (other.pairs.count > 0) pairs.Reserve(other.pairs.count);
    for (int32_t i = 0; i < other.pairs.count; ++i) pairs.Append(other.pairs[i]);
}

IniSection& IniSection::operator=(const IniSection& other) {
    if (this == &other) return *this;
    name = other.name;
    pairs.Free();
    if (other.pairs.count > 0) pairs.Reserve(other.pairs.count);
    for (int32_t i = 0; i < other.pairs.count; ++i) pairs.Append(other.pairs[i]);
    return *this;
}

IniSection& IniSection::operator=(IniSection&& other) noexcept {
    if (this == &other) return *this;
    name = other.name;
    other.name = "";
    pairs = std::move(other.pairs);
    pairs.step = other.pairs.step;
    pairs.minimum = other.pairs.minimum;
    return *this;
}

IniStore::IniStore() = default;

IniStore::~IniStore() {
    Save();
    Clear();
}

void IniStore::Clear() {
    dirty = 0;
    fileName = "";
    sections.Free();
}

IniSection* IniStore::FindSection(const char* name) {
    for (int32_t i = 0; i < sections.count; ++i)
        if (strcasecmp(sections[i].name.CStr(), name) == 0) return &sections[i];
    return nullptr;
}

void IniStore::Load(StringValue& name) {
    Clear();
    // The store saves under the name as requested: an archive entry is read
    // from its temporary file but never written back there.
    StringValue requested(name);
    if (g_generalResolver != nullptr && name.Length() < 1024) {
        char path[1024];
        std::memcpy(path, name.CStr(), size_t{name.Length()} + 1);
        if (g_generalResolver->Resolve(path, path, sizeof path) == 1) name = path;
    }
    fileName = requested;

    FileChannel reader;
    if (reader.OpenRead(name.CStr()) == 0) {
        sections.step = 16;
        sections.minimum = 8;
        return;
    }
    Read(reader.stream);
    reader.Close();
}

void IniStore::Read(FILE* stream) {
    sections.Free();
    sections.step = 16;
    sections.minimum = 8;
    PendingSection pending;
    char line[kLineLength + 1];
    int64_t position = 0;
    while (ReadChunkedLine(stream, line, static_cast<int>(kLineLength), position) >= 0) ParseLine(*this, pending, line);
    pending.FlushInto(*this);
}

bool IniStore::Write(FILE* stream) const {
    // Every line is written as the reader will read it back: one line of at
    // most kLineLength bytes. Longer texts are cut to what the reader keeps,
    // so nothing of a long value can come back as a line of its own.
    bool ok = true;
    for (int32_t i = 0; ok && i < sections.count; ++i) {
        const IniSection& s = sections[i];
        // A name of up to kLineLength - 1 bytes reads back whole: the "]" then
        // ends up alone on a piece of its own, which the reader ignores.
        const size_t nameLength = std::min(SingleLineLength(s.name.CStr()), size_t{kLineLength - 1});
        ok = WriteLine(stream, "[", s.name.CStr(), nameLength, "]");
        for (int32_t j = 0; ok && j < s.pairs.count; ++j) {
            const IniPair& pair = s.pairs[j];
            const size_t keyLength = std::min(SingleLineLength(pair.key.CStr()), size_t{kLineLength - 1});
            const size_t valueLength =
                std::min(std::strcspn(pair.value.CStr(), "\n"), kLineLength - 1 - keyLength);
            ok = WriteText(stream, pair.key.CStr(), keyLength) &&
                 WriteLine(stream, "=", pair.value.CStr(), valueLength, "");
        }
    }
    return ok;
}

void IniStore::Save() {
    if (dirty == 0 || fileName.Length() == 0) return;
    FILE* f = OpenForWriting(fileName.CStr());
    if (f == nullptr) return;
    // A failed write keeps the previous file whole.
    if (!Write(f)) AbandonWriting(f);
    std::fclose(f);
}

void OpenIniFile(const StringValue& name) {
    if (g_iniStore.dirty) g_iniStore.Save();
    StringValue copy(name);
    g_iniStore.Load(copy);
}

StringValue GetIniValue(const StringValue& section, const StringValue& key) {
    IniSection* s = g_iniStore.FindSection(section.CStr());
    if (s != nullptr) {
        for (int32_t i = 0; i < s->pairs.count; ++i)
            if (strcasecmp(s->pairs[i].key.CStr(), key.CStr()) == 0) return s->pairs[i].value;
    }
    return StringValue("NO_DATA");
}

void PutIniValue(const StringValue& section, const StringValue& key, const StringValue& value) {
    IniStore& store = g_iniStore;
    if (key.CStr()[0] == 0) {
        for (int32_t i = 0; i < store.sections.count; ++i) {
            if (strcasecmp(store.sections[i].name.CStr(), section.CStr()) != 0) continue;
            int32_t last = store.sections.count - 1;
            if (i != last) store.sections[i] = std::move(store.sections[last]);
            store.sections[last] = IniSection();
            store.sections.count = last;
            store.dirty = 1;
            return;
        }
        return;
    }
    IniSection* s = store.FindSection(section.CStr());
    if (s == nullptr) {
        IniSection fresh;
        fresh.name = section;
        store.sections.Append(std::move(fresh));
        s = &store.sections[store.sections.count - 1];
    }
    // A value is one line: a CR or LF in it must not start a section.
    StringValue oneLine = Slice(value.CStr(), SingleLineLength(value.CStr()));
    for (int32_t i = 0; i < s->pairs.count; ++i) {
        if (strcasecmp(s->pairs[i].key.CStr(), key.CStr()) != 0) continue;
        if (oneLine.Length() == 0) {
            int32_t last = s->pairs.count - 1;
            if (i != last) s->pairs[i] = s->pairs[last];
            s->pairs[last] = IniPair();
            s->pairs.count = last;
        } else {
            s->pairs[i].value = oneLine;
        }
        store.dirty = 1;
        return;
    }
    AppendPair(s->pairs, key, oneLine);
    store.dirty = 1;
}

void WriteBackIniStore() { g_iniStore.Save(); }

namespace {
// Written back before another program replaces this one, too.
[[maybe_unused]] const bool kIniStoreWriteBackRegistered = RegisterWriteBack(WriteBackIniStore);
}  // namespace
