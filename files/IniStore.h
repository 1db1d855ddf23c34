// IniStore: one INI file in memory.
//
// Ordered sections of ordered key and value pairs; names and keys compare
// ignoring case and the first match wins (loading never merges repeated
// sections or keys). Written back with CR LF line ends, in stored order.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/GrowList.h"
#include "core/StringValue.h"

struct IniPair {
    StringValue key;
    StringValue value;
};

struct IniSection {
    StringValue name;
    GrowList<IniPair> pairs;

    IniSection() = default;
    IniSection(const IniSection& other);
    IniSection& operator=(const IniSection& other);
    // Takes other's pairs; other is left with an empty list.
    IniSection& operator=(IniSection&& other) noexcept;
};

class IniStore {
public:
    IniStore();
    // Save, then frees everything.
    ~IniStore();
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    // Replaces the contents with those of the file; name receives the path
    // that was read (the archive's temporary file for an archive entry).
    // Changes are later saved under the name as requested.
    void Load(StringValue& name);
    // Writes the store back when it is dirty and has a file name. The old
    // file is replaced only by a complete new one. Dirty stays as it was.
    void Save();
    // Frees all sections and pairs; dirty 0, file name empty. Nothing is
    // written: a cleared store has nothing to write back at exit.
    void Clear();

    // Replaces the sections with those read from stream (to its end); the
    // file name and dirty flag stay. Load reads its file with this.
    void Read(FILE* stream);
    // Writes every section and pair to stream as Save does, each line cut to
    // what Read takes back as that one line (1024 bytes; a header keeps a
    // name of 1023). False when a write failed.
    bool Write(FILE* stream) const;

    // The first section named name (ignoring case), or null.
    IniSection* FindSection(const char* name);

    GrowList<IniSection> sections;
    StringValue fileName;
    uint8_t dirty = 0;
};

// The store the INI commands share; written back at process exit.
extern IniStore g_iniStore;

// If the shared store is dirty, saves it; then loads the named file.
void OpenIniFile(const StringValue& name);
// The value, or "NO_DATA" when the section or key does not exist.
StringValue GetIniValue(const StringValue& section, const StringValue& key);
// Sets a value; an empty value deletes the key, an empty key the section.
// A value is cut at its first CR or LF.
void PutIniValue(const StringValue& section, const StringValue& key, const StringValue& value);

// Saves the shared store when it changed: for a hand-over that replaces the
// process before the exit-time write-back could run.
void WriteBackIniStore();
