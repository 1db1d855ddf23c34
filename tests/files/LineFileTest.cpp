/*
 * Tests for the single selected line file behind GetFileLine, PutFileLine and their number forms.
 * They cover loading a file into indexed lines, padding on puts, and writing back when another
 * file is selected, at WriteBackLineFile or at exit. They also cover the index and length limits.
 * Every test shares g_lineFile and g_runtimeError, so the fixture clears the error code before
 * each test and drops the selection after it.
 */
#include <cmath>
#include <filesystem>

#include "core/StringValue.h"
#include "files/FilesTestSupport.h"
#include "files/LineFile.h"
#include "files/PathResolver.h"

namespace {

using filestest::CaptureLog;
using testsupport::ReadFile;
using testsupport::WriteFile;

class LineFileTest : public filestest::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        g_runtimeError.errorCode = 0;
    }
    void TearDown() override {
        // Clearing dirty first leaves no pending change marked when the selection is dropped.
        g_lineFile.dirty = 0;
        g_lineFile.Open(nullptr);
        InTempDir::TearDown();
    }
    // GetFileLine with the log captured; "text (result)".
    std::string Get(const char* file, double index) {
        // Starting from "unset" shows whether a call assigned the text; misses replace it with
        // NO_DATA or NO_FILE.
        StringValue v("unset");
        double r = 0;
        CaptureLog([&] { r = GetFileLine(StringValue(file), index, v); });
        return std::string(v.CStr()) + " (" + std::to_string(static_cast<int>(r)) + ")";
    }
    void Put(const char* file, double index, const char* text) {
        CaptureLog([&] { PutFileLine(StringValue(file), index, StringValue(text)); });
    }
};

TEST_F(LineFileTest, ReadsLinesByIndex) {
    WriteFile("three.txt", "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(Get("three.txt", 1), "two (0)");
    EXPECT_EQ(Get("three.txt", 0.9), "one (0)");
    EXPECT_EQ(Get("three.txt", 2), "three (0)");
    // Index 3 is allowed but past the three lines, so it gives NO_DATA with result 0 and no error.
    EXPECT_EQ(Get("three.txt", 3), "NO_DATA (0)");
    EXPECT_EQ(g_lineFile.highest, 2);
    // 256 is outside 0..255, so the result and the error code are both 7; -1 is rejected the same
    // way.
    EXPECT_EQ(Get("three.txt", 256), "NO_DATA (7)");
    EXPECT_EQ(g_runtimeError.errorCode, 7);
    EXPECT_EQ(Get("three.txt", -1), "NO_DATA (7)");
    EXPECT_EQ(Get("three.txt", -0.5), "one (0)");  // truncated to 0
    g_runtimeError.errorCode = 0;
    EXPECT_EQ(Get("three.txt", std::nan("")), "one (0)");  // a NaN index is 0
    EXPECT_EQ(g_runtimeError.errorCode, 0);
}

TEST_F(LineFileTest, TrailingControlBytesAndNumbers) {
    WriteFile("n.txt", "\t\t\r\n 42 \t\n-1.5e3\nabc\n");
    EXPECT_EQ(Get("n.txt", 0), "NO_DATA (0)");
    EXPECT_EQ(Get("n.txt", 1), " 42  (0)");
    double v = 0;
    GetFileLineNumber(StringValue("n.txt"), 2, v);
    EXPECT_EQ(v, -1500.0);
    GetFileLineNumber(StringValue("n.txt"), 3, v);
    EXPECT_EQ(v, 0.0);
    GetFileLineNumber(StringValue("n.txt"), 9, v);
    EXPECT_EQ(v, 0.0);
}

TEST_F(LineFileTest, MissingFileGivesNoFileOnceAndCanBeCreated) {
    // Only the first lookup of a missing file gives NO_FILE with code 3; the name then stays
    // selected as an empty file.
    EXPECT_EQ(Get("new.txt", 0), "NO_FILE (3)");
    EXPECT_EQ(g_runtimeError.errorCode, 3);
    EXPECT_EQ(Get("new.txt", 0), "NO_DATA (0)");
    // Index 2 pads indexes 0 and 1 with empty lines, and write-back uses CRLF endings.
    Put("new.txt", 2, "third");
    CaptureLog([] { WriteBackLineFile(); });
    EXPECT_EQ(ReadFile("new.txt"), "\r\n\r\nthird\r\n");
    EXPECT_EQ(g_lineFile.dirty, 0);
}

TEST_F(LineFileTest, PutOnANewFileIsWrittenAtExit) {
    // The block runs in a child process, so fresh.txt exists afterwards only if the pending put is
    // written during exit.
    EXPECT_EXIT(
        {
            CaptureLog([] { PutFileLine("fresh.txt", 2, StringValue("x")); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile("fresh.txt"), "\r\n\r\nx\r\n");
}

TEST_F(LineFileTest, SwitchingFilesWritesBackAndReloads) {
    WriteFile("a.txt", "a0\na1\n");
    WriteFile("b.txt", "b0\n");
    Put("a.txt", 1, "A1");
    // Selecting b.txt first writes the changed a.txt back, with its LF endings turned into CRLF.
    EXPECT_EQ(Get("b.txt", 0), "b0 (0)");
    EXPECT_EQ(ReadFile("a.txt"), "a0\r\nA1\r\n");
    Put("b.txt", 3, "B3");
    EXPECT_EQ(Get("a.txt", 1), "A1 (0)");
    EXPECT_EQ(ReadFile("b.txt"), "b0\r\n\r\n\r\nB3\r\n");
    // Reading alone writes nothing back.
    EXPECT_EQ(Get("b.txt", 3), "B3 (0)");
    EXPECT_EQ(ReadFile("a.txt"), "a0\r\nA1\r\n");
    // Names are compared exactly: another case is another selection.
    Put("B.TXT", 0, "upper");
    CaptureLog([] { WriteBackLineFile(); });
    EXPECT_EQ(ReadFile("b.txt"), "upper\r\n\r\n\r\nB3\r\n");
}

TEST_F(LineFileTest, BadIndexesRecordErrorSevenAndSelectNothing) {
    WriteFile("a.txt", "a\n");
    EXPECT_EQ(Get("a.txt", 0), "a (0)");
    for (double index : {256.0, -1.0, 1e300, -1e300}) {
        g_runtimeError.errorCode = 0;
        // A bad index records 7 without changing the selection, so other.txt is never loaded or
        // created.
        Put("other.txt", index, "x");
        EXPECT_EQ(g_runtimeError.errorCode, 7) << index;
        EXPECT_EQ(g_lineFile.name, "a.txt");
    }
    g_runtimeError.errorCode = 0;
    Put("a.txt", std::nan(""), "put at 0");
    EXPECT_EQ(g_runtimeError.errorCode, 0);
    EXPECT_EQ(Get("a.txt", 0), "put at 0 (0)");
    CaptureLog([] { PutFileLineNumber(StringValue("other.txt"), 300, 1.5); });
    EXPECT_EQ(g_lineFile.name, "a.txt");
    // 0.5 is written as .5, with no leading zero.
    CaptureLog([] { PutFileLineNumber(StringValue("num.txt"), 1, 0.5); });
    CaptureLog([] { WriteBackLineFile(); });
    EXPECT_EQ(ReadFile("num.txt"), "\r\n.5\r\n");
}

TEST_F(LineFileTest, LongLinesKeepTheirIndexes) {
    std::string longLine(2000, 'L');
    WriteFile("long.txt", longLine + "\r\nnext\n" + std::string(1023, 'x') + "\r\n" + std::string(1024, 'y') +
                              "\nlast");
    // Lines are capped at 1023 characters, and the rest of a long line is skipped rather than
    // counted as a new line. A last line with no line feed is still read.
    EXPECT_EQ(Get("long.txt", 0), std::string(1023, 'L') + " (0)");
    EXPECT_EQ(Get("long.txt", 1), "next (0)");
    EXPECT_EQ(Get("long.txt", 2), std::string(1023, 'x') + " (0)");
    EXPECT_EQ(Get("long.txt", 3), std::string(1023, 'y') + " (0)");
    EXPECT_EQ(Get("long.txt", 4), "last (0)");
    Put("long.txt", 5, std::string(1500, 'P').c_str());
    EXPECT_EQ(Get("long.txt", 5), std::string(1023, 'P') + " (0)");
}

TEST_F(LineFileTest, APutTextEndsAtItsFirstLineFeedSoLaterLinesKeepTheirIndexes) {
    Put("lf.txt", 0, "first\nsecond\r\nthird");
    Put("lf.txt", 1, "one\rtwo");
    Put("lf.txt", 2, "last");
    CaptureLog([] { WriteBackLineFile(); });
    EXPECT_EQ(ReadFile("lf.txt"), "first\r\none\rtwo\r\nlast\r\n");
    // Clear drops the loaded copy so the next Get reads the file from disk again.
    g_lineFile.Clear();
    EXPECT_EQ(Get("lf.txt", 1), "one\rtwo (0)");
    EXPECT_EQ(Get("lf.txt", 2), "last (0)");
}

TEST_F(LineFileTest, OnlyTheFirst256LinesAreRead) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line" + std::to_string(i) + "\n";
    WriteFile("many.txt", text);
    // Of 300 lines only indexes 0..255 are loaded.
    EXPECT_EQ(Get("many.txt", 255), "line255 (0)");
    EXPECT_EQ(g_lineFile.highest, 255);
}

TEST_F(LineFileTest, ArchiveLinesAreSavedUnderTheGivenName) {
    WriteFile("game.gpe", filestest::BuildArchive({{"texts.txt", filestest::StoredForm("t0\r\nt1\r\n")}}, false));
    PathResolver general;
    // With no lang/texts.txt on disk, the lookup goes through g_generalResolver, which matches the
    // archive entry by its last path part.
    general.Reinitialise("game.gpe");
    g_generalResolver = &general;
    EXPECT_EQ(Get("lang/texts.txt", 1), "t1 (0)");
    Put("lang/texts.txt", 0, "T0");
    g_generalResolver = nullptr;
    std::filesystem::create_directory("lang");
    CaptureLog([] { WriteBackLineFile(); });
    EXPECT_EQ(ReadFile("lang/texts.txt"), "T0\r\nt1\r\n");
}

}  // namespace
