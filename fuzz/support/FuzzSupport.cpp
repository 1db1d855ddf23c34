/*
 * Process-wide helpers for the fuzz targets. Initialise sends stdout to /dev/null once and turns
 * every program end into a thrown ProgramEnded, which RunGuarded catches, so Initialise must run
 * before a target relies on RunGuarded. PrivateFolder makes one temporary folder per process and
 * removes it at exit. InputStream and OutputStream present the input copy and an in-memory buffer
 * as FILE streams, and Fail aborts with a message.
 */
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include "core/RuntimeError.h"

namespace fuzzsupport {

namespace {

// The throw unwinds to RunGuarded's catch instead of ending the process.
[[noreturn]] void ThrowProgramEnded() { throw ProgramEnded{}; }

// GP2X_FUZZ_LOG keeps the log lines when it holds anything but nothing or
// zeros (unset, empty, 0 and 00 drop them).
bool LogLinesKept() {
    const char* value = std::getenv("GP2X_FUZZ_LOG");
    if (value == nullptr) return false;
    // Any character other than '0' keeps the log: "1" and "01" keep it, while "" and "00" drop it.
    for (const char* c = value; *c != 0; ++c) {
        if (*c != '0') return true;
    }
    return false;
}

}  // namespace

void Initialise() {
    // Later calls return at once, so every target can call Initialise on each input.
    static bool done = false;
    if (done) return;
    done = true;
    if (!LogLinesKept() && !std::freopen("/dev/null", "w", stdout))
        Fail("standard output cannot be sent to /dev/null");
    SetEndProgramHook(ThrowProgramEnded);
}

const std::string& PrivateFolder() {
    static const std::string folder = [] {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/gp2x-fuzz.XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the name of the folder that was
        // made.
        if (mkdtemp(pattern.data()) == nullptr) Fail("no private folder");
        return pattern;
    }();
    // The removal is registered once, on the first call, after the folder exists; errors during
    // removal are ignored through the error_code.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

InputStream::InputStream(const uint8_t* data, size_t size)
    : bytes_(reinterpret_cast<const char*>(data), size) {
    // fmemopen refuses an empty buffer: an empty input is an empty file.
    stream_ = size > 0 ? fmemopen(bytes_.data(), size, "rb") : std::fopen("/dev/null", "rb");
    if (stream_ == nullptr) Fail("no stream over the input");
}

InputStream::~InputStream() { std::fclose(stream_); }

OutputStream::OutputStream() {
    stream_ = open_memstream(&buffer_, &size_);
    if (stream_ == nullptr) Fail("no memory stream");
}

OutputStream::~OutputStream() {
    std::fclose(stream_);
    std::free(buffer_);
}

std::string OutputStream::Text() {
    std::fflush(stream_);
    // open_memstream updates buffer_ and size_ only on a flush or close, so the flush must come
    // first.
    return std::string(buffer_, size_);
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport
