// Shared pieces of the file-layer tests: a fixture that works inside a
// private folder, log capture, and data archives built on the spot.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/RuntimeError.h"
#include "files/ArchiveCodec.h"
#include "support/TestSupport.h"

namespace filestest {

// Runs each test with a fresh temporary folder as the working directory.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[PATH_MAX];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previous_ = buffer;
        ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(previous_.c_str()), 0); }

    std::string Path(const std::string& name) const { return dir_.File(name); }

    testsupport::TempDir dir_;

private:
    std::string previous_;
};

// What fn printed on standard output.
inline std::string CaptureLog(const std::function<void()>& fn) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// Inside a death test: prints the recorded error code on standard error
// when the process exits, so the expectation can match it.
inline void ReportErrorCodeAtExit() {
    std::atexit([] { std::fprintf(stderr, "runtime error %g\n", g_runtimeError.errorCode); });
}

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// A text of n bytes that compresses somewhat (runs and noise).
inline std::string SampleData(size_t n, uint32_t seed = 1) {
    std::string s(n, '\0');
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = (x >> 28) < 6 ? static_cast<char>('a' + (i / 7) % 5) : static_cast<char>(x >> 16);
    }
    return s;
}

inline std::string StoredForm(const std::string& plain) {
    DataArchiveCodec codec;
    codec.Compress(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<int32_t>(plain.size()));
    return std::string(reinterpret_cast<const char*>(codec.output), static_cast<size_t>(codec.outputLength));
}

inline void PutLe32(std::string& s, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(u >> (8 * i)));
}

struct ArchiveItem {
    std::string name;
    std::string stored;  // the entry's stored bytes
};

// An archive: prefix (say, the program itself), the entries' data, the
// directory and the trailer. Offsets count from the start, or from the end
// (negative) when fromEnd is set.
inline std::string BuildArchive(const std::vector<ArchiveItem>& items, bool fromEnd,
                                const std::string& prefix = "") {
    std::string file = prefix;
    std::vector<int64_t> positions;
    for (const auto& item : items) {
        positions.push_back(static_cast<int64_t>(file.size()));
        file += item.stored;
    }
    int64_t directory = static_cast<int64_t>(file.size());
    std::string dir;
    for (size_t i = 0; i < items.size(); ++i) {
        dir.push_back(static_cast<char>(items[i].name.size()));
        dir += items[i].name;
        PutLe32(dir, 0);  // patched below
        PutLe32(dir, static_cast<int32_t>(items[i].stored.size()));
    }
    dir.push_back('\0');
    const int64_t total = directory + static_cast<int64_t>(dir.size()) + 7;
    size_t at = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        at += 1 + items[i].name.size();
        int64_t off = fromEnd ? positions[i] - total : positions[i];
        std::string le;
        PutLe32(le, static_cast<int32_t>(off));
        dir.replace(at, 4, le);
        at += 8;
    }
    file += dir;
    file += "dvL";
    PutLe32(file, static_cast<int32_t>(fromEnd ? directory - total : directory));
    return file;
}

}  // namespace filestest
