// Large model files, made here: a binary strip and a text fan at and just
// past the triangle limit, the sizes that once took a gigabyte, and a short
// text file with a huge count. Each loads in a child process that measures
// its own peak resident memory (getrusage works under the address
// sanitizer, where an address-space limit cannot be set).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SceneTestSupport.h"
#include "scene3d/MeshTriangleCount.h"
#include "support/DeathTestChild.h"

namespace {

using testsupport::WriteFile;

std::string Word32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// One frame: a strip command, then vertices - 1 strip vertices (vertices - 3
// triangles), 5 bytes each.
std::string BinaryStrip(uint32_t vertices) {
    std::string file = Word32(0x00C6B317) + std::string("\x52\xB8\x1E\x85\xEB\x51\xF0\x3F", 8) + Word32(1) + Word32(2) +
                       Word32(0) + Word32(0xFFFFFFFE) + Word32(0x00FF00) + Word32(vertices) + std::string(12, '\0');
    const std::string one = Word32(0x3F800000);  // 1.0f
    file += one + one + one;
    file.reserve(file.size() + size_t{vertices} * 5);
    file += std::string("\0\0\0\0\0", 5);
    for (uint32_t i = 1; i < vertices; ++i) {
        const char record[5] = {static_cast<char>(i), static_cast<char>(i >> 8), static_cast<char>(i % 2 * 255), 0,
                                1};
        file.append(record, 5);
    }
    return file;
}

// One polygon of corners corners (corners - 2 fan triangles) over 64
// vertices on a circle, in one frame.
std::string TextFan(uint32_t corners) {
    std::string file = "KMDA 1.0 0 1 255 255 255 " + std::to_string(corners) + "\n";
    file.reserve(file.size() + size_t{corners} * 6 + 4096);
    for (uint32_t i = 0; i < corners; ++i) file += std::to_string(i % 64) + " 0\n";
    file += "1 64\n";
    for (int i = 0; i < 64; ++i) file += std::to_string(i % 8) + " " + std::to_string(i / 8) + " 0\n";
    return file;
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct LargeModel {
    const char* name;
    std::string (*make)();
    int result;              // of LoadObject
    uint64_t triangles;      // in frame 0 when loaded
    const char* log;         // printed by the load
    long peakKb;             // the most the load may add to the peak
};

void PrintTo(const LargeModel& m, std::ostream* os) { *os << m.name; }

// What a model at the limit keeps: its triangle list (3 x 76 bytes) and its
// recorded list (3 x 48 bytes) per triangle, 24 MB. Recording needs the
// 12-float array of the triangles for a moment, half as much again: the
// load may take twice the need at its peak. The address sanitizer keeps
// freed blocks for a while and adds its shadow: three times there.
constexpr uint64_t kAtLimitNeedKb = kMaxModelTriangles * 372 / 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr long kAtLimitPeakKb = static_cast<long>(kAtLimitNeedKb * 3);
#else
constexpr long kAtLimitPeakKb = static_cast<long>(kAtLimitNeedKb * 2);
#endif
// Refused models may take what their file takes, a few times over.
constexpr long kRefusedPeakKb = 48 * 1024;

class LargeModelTest : public SceneTest, public ::testing::WithParamInterface<LargeModel> {};

TEST_P(LargeModelTest, LoadsOrFailsWithinItsMemory) {
    const LargeModel& model = GetParam();
    WriteFile(Path("large.kmd"), model.make());
    auto loadInChild = [&] {
        testsupport::EndChildBeforeTheParentsExitHandlers();
        const long before = PeakResidentKb();
        std::string log;
        const int result = Load("large.kmd", 1, &log);
        const long added = PeakResidentKb() - before;
        bool ok = result == model.result && log.find(model.log) != std::string::npos && added <= model.peakKb;
        uint64_t triangles = 0;
        if (result == 1) {
            const MeshFrame& frame = Frame0(1);
            triangles = frame.triangles.size() / 3;
            ok = ok && triangles == model.triangles && frame.triangles.capacity() == frame.triangles.size();
        }
        std::fprintf(stderr, "result %d, %llu triangles, %ld KB added to the peak (at most %ld), log: %s\n", result,
                     static_cast<unsigned long long>(triangles), added, model.peakKb, log.c_str());
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(loadInChild(), ::testing::ExitedWithCode(0), "");
}

constexpr uint32_t kLimit = static_cast<uint32_t>(kMaxModelTriangles);

INSTANTIATE_TEST_SUITE_P(
    Models, LargeModelTest,
    ::testing::Values(
        LargeModel{"BinaryStripAtTheLimit", [] { return BinaryStrip(kLimit + 3); }, 1, kLimit, "", kAtLimitPeakKb},
        LargeModel{"BinaryStripPastTheLimit", [] { return BinaryStrip(kLimit + 4); }, 0, 0,
                   "# malloc error\nlarge.kmd\n", kRefusedPeakKb},
        LargeModel{"TextFanAtTheLimit", [] { return TextFan(kLimit + 2); }, 1, kLimit, "", kAtLimitPeakKb},
        LargeModel{"TextFanPastTheLimit", [] { return TextFan(kLimit + 3); }, 0, 0, "# malloc error\nlarge.kmd\n",
                   kRefusedPeakKb},
        // 5 MB: a million strip vertices.
        LargeModel{"BinaryStripOfAMillionVertices", [] { return BinaryStrip(1000000); }, 0, 0, "# malloc error",
                   kRefusedPeakKb},
        // 4.2 MB: a fan of 1,048,574 corners, within the text form's entries.
        LargeModel{"TextFanOfAMillionCorners", [] { return TextFan(1048574); }, 0, 0, "# malloc error",
                   kRefusedPeakKb},
        // 16 bytes that declare 4,194,303 polygons: a model without frames.
        LargeModel{"ShortTextWithAHugeCount", [] { return std::string("KMDA 1 0 4194303"); }, 0, 0, "",
                   8 * 1024}),
    [](const ::testing::TestParamInfo<LargeModel>& info) { return std::string(info.param.name); });

}  // namespace
