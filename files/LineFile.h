// LineFile: a text file seen as up to 256 numbered lines.
//
// One process-wide table holds the lines of the file last named; naming
// another file writes the current one back when it changed (CR LF line ends)
// and loads the new one. Bad indexes and unreadable files record runtime
// errors 7 and 3 without ending the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class StringValue;

constexpr int kLineFileLines = 256;
constexpr int kLineFileSlot = 1024;  // a slot holds 1023 bytes and the terminator

class LineFile {
public:
    LineFile();
    // Writes the table back when it changed.
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Selects the named file (null: none): 0.0, or 3.0 when it cannot be
    // found or read. Naming the selected file does nothing.
    double Open(const char* name);
    // Writes the table back when it changed; it stays selected.
    void WriteBack();
    // Selects name with the lines read from stream (to its end or the 256th
    // line) instead of from the file of that name; the table is written back
    // first when it changed, as Open does.
    void Load(const char* name, FILE* stream);
    // Writes lines 0 to highest to stream, each followed by CR LF, as the
    // write-back does. False when a write failed.
    bool Write(FILE* stream) const;
    // Empties the table and its name without writing anything back: nothing
    // is then left for the exit-time write-back.
    void Clear();

    std::string name;  // as last passed to a line command; empty when none
    char lines[kLineFileLines][kLineFileSlot];
    int32_t highest = 0;
    uint8_t dirty = 0;

};

extern LineFile g_lineFile;

double GetFileLine(const char* file, int index, StringValue& variable);
double GetFileLine(const StringValue& file, double index, StringValue& variable);
double GetFileLineNumber(const StringValue& file, double index, double& variable);
void PutFileLine(const StringValue& file, double index, const StringValue& text);
void PutFileLine(const char* file, int index, const StringValue& text);
void PutFileLineNumber(const StringValue& file, double index, double value);

// Writes the shared table back when it changed: for a hand-over that
// replaces the process before the exit-time write-back could run.
void WriteBackLineFile();
