// Helpers for the fuzz targets of fuzz/: inputs as streams, runtime errors
// that report instead of ending the process, and quiet log lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzzsupport {

// Once per process: the runtime's log lines on standard output go to
// /dev/null (unless GP2X_FUZZ_LOG is set to anything but nothing or 0), and
// EndProgram, reached by a runtime error, the END command or the exit
// combination, comes back to RunGuarded instead of shutting down and
// handing over to the launcher.
void Initialise();

// A private folder for the files a target cannot do without (in memory
// where the system has /dev/shm), made at the first call and removed with
// everything in it when the process exits.
const std::string& PrivateFolder();

// Runs body; a program end inside it (see Initialise) returns here. True
// when body ran to its end, false when the program ended inside it.
template <typename Body>
bool RunGuarded(Body&& body);

// The thrown marker of a program end inside RunGuarded.
struct ProgramEnded {};

// A read-only stream over a copy of the input, closed when the object goes.
class InputStream {
public:
    InputStream(const uint8_t* data, size_t size);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    FILE* get() const { return stream_; }

private:
    std::string bytes_;
    FILE* stream_ = nullptr;
};

// A stream that collects what is written into memory.
class OutputStream {
public:
    OutputStream();
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    FILE* get() const { return stream_; }
    // What was written so far.
    std::string Text();

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* stream_ = nullptr;
};

// Stops the process with a message on standard error and abort: a check of
// a target failed (libFuzzer saves the input as a crash).
[[noreturn]] void Fail(const char* what);

template <typename Body>
bool RunGuarded(Body&& body) {
    try {
        body();
        return true;
    } catch (const ProgramEnded&) {
        return false;
    }
}

}  // namespace fuzzsupport
