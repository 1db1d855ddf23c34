#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

#include "core/RuntimeError.h"

namespace fuzzsupport {

namespace {

[[noreturn]] void ThrowProgramEnded() { throw ProgramEnded{}; }

}  // namespace

void Initialise() {
    static bool done = false;
    if (done) return;
    done = true;
    if (std::getenv("GP2X_FUZZ_LOG") == nullptr && !std::freopen("/dev/null", "w", stdout))
        Fail("standard output cannot be sent to /dev/null");
    SetEndProgramHook(ThrowProgramEnded);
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
    return std::string(buffer_, size_);
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport
