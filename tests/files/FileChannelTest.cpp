/*
 * Tests the numbered file channels: opening for reading (mode 1) or writing (mode 0), the byte,
 * word, long, number, string and line writers and readers, end-of-file checks, and the runtime
 * errors that misuse raises. Channel numbers from 0 up to below 8 are accepted with the fraction
 * dropped, so 7.9 is 7. Negative numbers and numbers of 8 or more raise error 7, and NaN acts as
 * channel 0. Open channels live in the global g_fileChannels, and names are found without regard
 * to case. Death tests check that each misuse ends the process with its code, reported through
 * ReportErrorCodeAtExit.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/StringValue.h"
#include "files/DirectoryCommands.h"
#include "files/FileChannel.h"
#include "files/FilesTestSupport.h"
#include "support/DeathTestChild.h"

namespace {

using filestest::Bytes;
using filestest::CaptureLog;
using filestest::ReportErrorCodeAtExit;
using testsupport::ReadFile;
using testsupport::WriteFile;

class FileChannelTest : public filestest::InTempDir {
protected:
    // Channel state is global, so every channel is closed before the base TearDown, or it would
    // carry over into the next test.
    void TearDown() override {
        CloseAllChannels();
        InTempDir::TearDown();
    }
    // Writes the file and opens it for reading, failing the test when OpenChannel does not return
    // 1.
    void OpenRead(const std::string& name, const std::string& bytes, double channel = 0) {
        WriteFile(name, bytes);
        ASSERT_EQ(OpenChannel(channel, StringValue(name.c_str()), 1), 1.0);
    }
};

// One write check: a label, the write to run on channel 0, and the exact bytes the file must then
// hold.
struct WriteCase {
    const char* what;
    std::function<void()> write;
    std::string bytes;
};

// Numbers lose their fraction and are written little-endian. Out-of-range values depend on the
// width: the word 65541 keeps its low 16 bits, a long is clamped to 0 and 4294967295, and a byte
// of -1, 256 or NaN writes 0. Lines end with CR LF, and number lines use StringValue's number
// text.
TEST_F(FileChannelTest, WritesTheByteLayouts) {
    const double nan = std::nan("");
    const std::vector<WriteCase> cases = {
        {"byte -1", [] { WriteChannelByte(0, -1); }, Bytes({0})},
        {"byte 256", [] { WriteChannelByte(0, 256); }, Bytes({0})},
        {"byte 255.9", [] { WriteChannelByte(0, 255.9); }, Bytes({255})},
        {"byte 0.99", [] { WriteChannelByte(0, 0.99); }, Bytes({0})},
        {"byte NaN", [nan] { WriteChannelByte(0, nan); }, Bytes({0})},
        {"byte on channel 0.9", [] { WriteChannelByte(0.9, 9); }, Bytes({9})},
        {"word 0x1234", [] { WriteChannelWord(0, 0x1234); }, Bytes({0x34, 0x12})},
        {"word 65541", [] { WriteChannelWord(0, 65541); }, Bytes({5, 0})},
        {"long 70000", [] { WriteChannelLong(0, 70000); }, Bytes({0x70, 0x11, 0x01, 0x00})},
        {"long 2^32", [] { WriteChannelLong(0, 4294967296.0); }, Bytes({255, 255, 255, 255})},
        {"long 1e20", [] { WriteChannelLong(0, 1e20); }, Bytes({255, 255, 255, 255})},
        {"long -5", [] { WriteChannelLong(0, -5); }, Bytes({0, 0, 0, 0})},
        {"number 1.0", [] { WriteChannelNumber(0, 1.0); }, Bytes({0, 0, 0xF0, 0x3F, 0, 0, 0, 0})},
        {"number -2.5", [] { WriteChannelNumber(0, -2.5); }, Bytes({0, 0, 0x04, 0xC0, 0, 0, 0, 0})},
        {"number 0.1", [] { WriteChannelNumber(0, 0.1); },
         Bytes({0x99, 0x99, 0xB9, 0x3F, 0x9A, 0x99, 0x99, 0x99})},
        {"string", [] { WriteChannelString(0, StringValue("abc")); }, "abc"},
        {"line", [] { WriteChannelLine(0, StringValue("ab")); }, "ab\r\n"},
        {"empty line", [] { WriteChannelLine(0, StringValue("")); }, "\r\n"},
        {"number line .5", [] { WriteChannelNumberLine(0, 0.5); }, ".5\r\n"},
        {"number line 2", [] { WriteChannelNumberLine(0, 2); }, "2\r\n"},
        {"number line -1e20", [] { WriteChannelNumberLine(0, -1e20); }, "-1.000000000e+20\r\n"},
    };
    // Each case reopens out.bin for writing, which starts it empty, and closes it so the bytes
    // reach the file before it is read.
    for (const WriteCase& c : cases) {
        CaptureLog([] { ASSERT_EQ(OpenChannel(0, StringValue("out.bin"), 0), 1.0); });
        c.write();
        CloseChannel(0);
        EXPECT_EQ(ReadFile("out.bin"), c.bytes) << c.what;
    }
}

// Each read returns its value and also stores it in v. Four FF bytes read as 4294967295, so longs
// are unsigned. The channel reports its end only once the last number is consumed.
TEST_F(FileChannelTest, ReadsTheByteLayouts) {
    OpenRead("in.bin", Bytes({0xFE, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0x99,
                              0x99, 0xB9, 0x3F, 0x9A, 0x99, 0x99, 0x99}));
    double v = -1;
    EXPECT_EQ(ReadChannelByte(0, v), 254.0);
    EXPECT_EQ(v, 254.0);
    EXPECT_EQ(ReadChannelWord(0, v), 0x1234);
    EXPECT_EQ(ReadChannelLong(0, v), 4294967295.0);
    EXPECT_EQ(ReadChannelNumber(0, v), 1.0);
    EXPECT_EQ(IsEndOfChannel(0), 0.0);
    EXPECT_EQ(ReadChannelNumber(0, v), 0.1);
    EXPECT_EQ(IsEndOfChannel(0), 1.0);
}

// memcmp tells 0.0 from -0.0, which == would not, and checks every bit of the denormal and of
// infinity.
TEST_F(FileChannelTest, NumbersRoundTripBitForBit) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 1e300, -1e-300, 5e-324, 3.141592653589793, INFINITY};
    CaptureLog([] { OpenChannel(3, StringValue("n.bin"), 0); });
    for (double x : values) WriteChannelNumber(3, x);
    CloseChannel(3);
    OpenChannel(3, StringValue("n.bin"), 1);
    for (double x : values) {
        double y = 0;
        ReadChannelNumber(3, y);
        EXPECT_EQ(std::memcmp(&x, &y, 8), 0) << x;
    }
}

struct LineCase {
    const char* what;
    std::string file;
    // All but the last line end with their terminator. The last one may end at the end of the
    // file.
    std::vector<std::string> lines;  // read one after the other; the file then ends
};

// Lines end at LF, and a CR just before it is dropped even when the two fall on either side of
// byte 64. A line longer than 1024 bytes is cut there and the rest comes back as the next line.
// After a cut exactly at 1024, the LF that follows yields an empty line. A zero byte ends the
// line's text, but reading still goes on to the LF.
TEST_F(FileChannelTest, ReadsLinesAroundTheChunks) {
    const std::string a63(63, 'a'), b64(64, 'b'), c1500(1500, 'c'), d1024(1024, 'd');
    const std::vector<LineCase> cases = {
        {"CR LF line, then a last line", "ab\r\ncd", {"ab", "cd"}},
        {"64 bytes without LF", b64, {b64}},
        {"LF as the 64th byte", a63 + "\n" + "x", {a63, "x"}},
        {"LF as the 65th byte", b64 + "\nx\n", {b64, "x"}},
        {"CR and LF in two chunks", a63 + "\r\n" + "y", {a63, "y"}},
        {"1500 bytes", c1500 + "\n", {std::string(1024, 'c'), std::string(476, 'c')}},
        {"1024 bytes then LF", d1024 + "\nz", {d1024, "", "z"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"zero byte cuts the text", std::string("ab\0cd\nef", 8), {"ab", "ef"}},
    };
    for (const LineCase& c : cases) {
        OpenRead("lines.txt", c.file);
        for (const std::string& expected : c.lines) {
            EXPECT_EQ(IsEndOfChannel(0), 0.0) << c.what;
            // Starting every line from old shows that ReadChannelLine replaces both the text and
            // the length.
            StringValue line("old");
            ReadChannelLine(0, line);
            EXPECT_EQ(std::string(line.CStr()), expected) << c.what;
            EXPECT_EQ(line.Length(), expected.size()) << c.what;
        }
        EXPECT_EQ(IsEndOfChannel(0), 1.0) << c.what;
    }
}

// After a 70-byte line, the raw long read starts right after the CR LF. ReadChannelLineNumber
// reads tail as 0, and its LF leaves the channel at its end.
TEST_F(FileChannelTest, RawReadsFollowLineReads) {
    OpenRead("mixed.bin", std::string(70, 'L') + "\r\n" + Bytes({0x10, 0x27, 0, 0}) + "tail\n");
    StringValue line;
    ReadChannelLine(0, line);
    EXPECT_EQ(line.Length(), 70u);
    double v = 0;
    EXPECT_EQ(ReadChannelLong(0, v), 10000.0);
    double n = 0;
    EXPECT_EQ(ReadChannelLineNumber(0, n), 0.0);  // "tail" is no number
    EXPECT_EQ(IsEndOfChannel(0), 1.0);
}

// With a count of 0 the string is emptied and channel 9 is never checked. A count of 4.7 reads 4
// bytes, but the text stops at the first zero, leaving A with length 1 and D as the next byte.
TEST_F(FileChannelTest, ReadsByteRunsUpToTheirFirstZero) {
    StringValue s("keep");
    ReadChannelBytes(9, s, 0);  // no channel test without a count
    EXPECT_STREQ(s.CStr(), "");
    OpenRead("b.bin", Bytes({0x41, 0, 0x42, 0x43, 0x44}));
    ReadChannelBytes(0, s, 4.7);
    EXPECT_STREQ(s.CStr(), "A");
    EXPECT_EQ(s.Length(), 1u);
    double v = 0;
    EXPECT_EQ(ReadChannelByte(0, v), 0x44);
    EXPECT_EQ(IsEndOfChannel(0), 1.0);
}

TEST_F(FileChannelTest, OpenFindsOtherCasesAndReportsMissingFiles) {
    WriteFile("Data.BIN", "xyz");
    double result = 0;
    CaptureLog([&] { result = OpenChannel(7.9, StringValue("data.bin"), 1); });
    EXPECT_EQ(result, 1.0);
    // size holds the file's length once it is opened.
    EXPECT_EQ(g_fileChannels[7].size, 3);
    CaptureLog([&] { result = OpenChannel(2, StringValue("none.bin"), 1); });
    EXPECT_EQ(result, 0.0);
    EXPECT_EQ(IsEndOfChannel(2), 1.0);  // a closed channel is at its end
    // Writing rewrites the file of the other case.
    CaptureLog([&] { result = OpenChannel(1, StringValue("DATA.bin"), 0); });
    EXPECT_EQ(result, 1.0);
    WriteChannelString(1, StringValue("new"));
    CloseChannel(1);
    EXPECT_EQ(ReadFile("Data.BIN"), "new");
    EXPECT_FALSE(testsupport::FileExists("DATA.bin"));
}

// ftruncate makes a 5 GiB sparse file, beyond 32 bits, to check that neither the channel's size
// nor QueryFileSize cuts it.
TEST_F(FileChannelTest, LargeFilesKeepTheirSizes) {
    const int64_t size = 5LL * 1024 * 1024 * 1024 + 3;  // sparse
    {
        FILE* f = std::fopen("big.bin", "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), size), 0);
        std::fclose(f);
    }
    ASSERT_EQ(OpenChannel(0, StringValue("big.bin"), 1), 1.0);
    EXPECT_EQ(g_fileChannels[0].size, size);
    EXPECT_EQ(IsEndOfChannel(0), 0.0);
    EXPECT_EQ(QueryFileSize(StringValue("big.bin")), static_cast<double>(size));
}

// One misuse: the call that must end the process and the runtime error code it must report.
struct MisuseCase {
    const char* what;
    void (*run)();
    int code;
};

// Opens channel 0 on name in the given mode, first writing bytes to the file when they are given.
// With null bytes the file is not touched.
void OpenIn(const char* name, const char* bytes, double mode) {
    if (bytes) WriteFile(name, bytes);
    OpenChannel(0, StringValue(name), mode);
}

// Code 7 marks a bad channel number. Code 3 covers every other misuse here: closed channels, reads
// past the end, the wrong direction, writing an empty string, and a close whose flush fails.
const MisuseCase kMisuse[] = {
    {"channel 8", [] { OpenChannel(8, StringValue("x"), 1); }, 7},
    {"channel -1", [] { CloseChannel(-1); }, 7},
    {"channel -0.5", [] { IsEndOfChannel(-0.5); }, 7},
    {"channel 8.5", [] { WriteChannelByte(8.5, 1); }, 7},
    {"channel NaN is the closed channel 0", [] { WriteChannelByte(std::nan(""), 1); }, 3},
    {"byte run on channel 8", [] { StringValue s; ReadChannelBytes(8, s, 1); }, 7},
    {"read closed channel", [] { double v; ReadChannelByte(5, v); }, 3},
    {"line from closed channel", [] { StringValue s; ReadChannelLine(5, s); }, 3},
    {"write closed channel", [] { WriteChannelLong(5, 1); }, 3},
    {"empty string", [] { OpenIn("w.bin", nullptr, 0); WriteChannelString(0, StringValue("")); }, 3},
    {"short read", [] { OpenIn("r.bin", "abc", 1); double v; ReadChannelLong(0, v); }, 3},
    {"line past the end", [] { OpenIn("r.bin", "ab\r\ncd", 1); StringValue s; ReadChannelLine(0, s);
                               ReadChannelLine(0, s); ReadChannelLine(0, s); }, 3},
    {"64 bytes then a line", [] { OpenIn("r.bin", "0123456789012345678901234567890123456789012345678901234567890123", 1);
                                  StringValue s; ReadChannelLine(0, s); ReadChannelLine(0, s); }, 3},
    {"byte run past the end", [] { OpenIn("r.bin", "abc", 1); StringValue s; ReadChannelBytes(0, s, 4); }, 3},
    {"huge byte run", [] { OpenIn("r.bin", "abc", 1); StringValue s; ReadChannelBytes(0, s, 1e15); }, 3},
    {"write to a read channel", [] { OpenIn("r.bin", "abc", 1); WriteChannelByte(0, 1); }, 3},
    {"read from a write channel", [] { OpenIn("w.bin", nullptr, 0); double v; ReadChannelByte(0, v); }, 3},
    {"close of a file that could not be written",
     [] {
         // The writes fit the stream's buffer; the card is full when it is flushed.
         std::signal(SIGXFSZ, SIG_IGN);
         // A 16-byte file size limit makes the flush at close fail. SIGXFSZ is ignored first so
         // that going past the limit returns an error instead of killing the child.
         rlimit limit = {16, 16};
         setrlimit(RLIMIT_FSIZE, &limit);
         OpenIn("w.bin", nullptr, 0);
         WriteChannelString(0, StringValue("more than sixteen bytes of text"));
         CloseChannel(0);
     },
     3},
};

// Each case runs in a child that must exit with status 0 after printing runtime error and its
// code. If the call returns instead, the child prints went on and exits with 5, which fails the
// check.
TEST_F(FileChannelTest, MisuseEndsTheProgramWithItsCode) {
    for (const MisuseCase& c : kMisuse) {
        EXPECT_EXIT(
            {
                testsupport::EndChildBeforeTheParentsExitHandlers();
                ReportErrorCodeAtExit();
                c.run();
                std::fprintf(stderr, "went on\n");
                std::exit(5);
            },
            ::testing::ExitedWithCode(0), "runtime error " + std::to_string(c.code) + "\n")
            << c.what;
    }
}

// A channel left open at exit is closed on the way out, so the buffered line reaches late.txt,
// which the parent reads once the child has ended.
TEST_F(FileChannelTest, ChannelsOpenAtExitAreClosedAndKept) {
    EXPECT_EXIT(
        {
            CaptureLog([] { OpenChannel(4, StringValue("late.txt"), 0); });
            WriteChannelLine(4, StringValue("written before exit"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile("late.txt"), "written before exit\r\n");
}

}  // namespace
