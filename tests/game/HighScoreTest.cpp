// The high score in "Hit Score.ini": reading at start, the cash-out, the
// reset by SELECT, other sections of the file kept in their order, and a
// private file kept private.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "HandNotation.h"
#include "files/IniStore.h"
#include "game/HighScore.h"
#include "support/TestSupport.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Runs each test in a folder of its own: the game reads and writes the file
// in the current folder.
class HighScoreTest : public gametest::GameTest {
protected:
    // The current folder is saved before changing into the fixture's folder so that TearDown can
    // go back. A failed getcwd or chdir stops the test.
    void SetUp() override {
        GameTest::SetUp();
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previous_ = buffer;
        ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
        OpenIniFile(StringValue(""));
    }
    // Goes back to the saved folder so that later tests do not read or write the score file here.
    void TearDown() override {
        OpenIniFile(StringValue(""));
        ASSERT_EQ(chdir(previous_.c_str()), 0);
    }

    std::string ScoreFile() const { return dir_.File("Hit Score.ini"); }

    TempDir dir_;
    std::string previous_;
};

// With no file the score reads as 0 and no file is made. A cash-out with credit 25 sets the high
// score to 25, empties the credit, clears the hand's results, turns the table face down and writes
// the file. Reading it again restores 25.
TEST_F(HighScoreTest, CashOutWritesTheFileAndARestartReadsItBack) {
    ReadHighScore();
    EXPECT_EQ(HighScore, 0);
    EXPECT_FALSE(FileExists(ScoreFile()));

    BestCredit = 25;
    Credit = 25;
    Won[kStraight] = 1;
    StraightFlag = 1;
    CashOut();
    EXPECT_EQ(HighScore, 25);
    EXPECT_EQ(Credit, 0);
    EXPECT_EQ(Won[kStraight], 0);
    EXPECT_EQ(StraightFlag, 0);
    for (int slot = 11; slot <= 15; ++slot) EXPECT_EQ(Slot(CardSlots, slot), kCardBackCode);
    EXPECT_EQ(ReadFile(ScoreFile()), "[HitScore]\r\n1=25\r\n");

    HighScore = 0;
    ReadHighScore();
    EXPECT_EQ(HighScore, 25);
}

// With the usual umask (022) a file made anew would be 0644.
TEST_F(HighScoreTest, APrivateScoreFileStaysPrivateAfterTheCashOut) {
    WriteFile(ScoreFile(), "[HitScore]\r\n1=5\r\n");
    ASSERT_EQ(chmod(ScoreFile().c_str(), 0600), 0);
    ReadHighScore();
    BestCredit = 10;
    Credit = 10;
    // The umask is changed only around the cash-out, and the previous mask is restored right
    // after.
    const mode_t mask = umask(022);
    CashOut();
    umask(mask);
    EXPECT_EQ(ReadFile(ScoreFile()), "[HitScore]\r\n1=10\r\n");
    struct stat st;
    ASSERT_EQ(stat(ScoreFile().c_str(), &st), 0);
    // The permission bits must still be 0600 rather than the 0644 a new file would get.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << (st.st_mode & 07777);
}

// A credit of 12 under a high score of 30 changes nothing and makes no file, but the credit is
// still emptied.
TEST_F(HighScoreTest, CashOutBelowTheHighScoreWritesNothing) {
    HighScore = 30;
    BestCredit = 30;
    Credit = 12;
    CashOut();
    EXPECT_EQ(HighScore, 30);
    EXPECT_EQ(Credit, 0);
    EXPECT_FALSE(FileExists(ScoreFile()));
}

// ResetHighScore sets 10 and writes it, even over a higher stored score.
TEST_F(HighScoreTest, SelectResetWritesTen) {
    WriteFile(ScoreFile(), "[HitScore]\r\n1=480\r\n");
    ReadHighScore();
    EXPECT_EQ(HighScore, 480);
    ResetHighScore();
    EXPECT_EQ(HighScore, 10);
    EXPECT_EQ(ReadFile(ScoreFile()), "[HitScore]\r\n1=10\r\n");
}

// The section is found as [hitscore] in lower case, and only key 1 is replaced; the other keys and
// sections keep their order.
TEST_F(HighScoreTest, OtherSectionsAndKeysKeepTheirOrder) {
    WriteFile(ScoreFile(), "[Before]\r\na=1\r\n[hitscore]\r\n0=x\r\n1=5\r\n2=y\r\n[After]\r\nb=2\r\n");
    ReadHighScore();
    EXPECT_EQ(HighScore, 5);
    // A score that is not a whole number is written as 12.5.
    HighScore = 12.5;
    hit_score();
    EXPECT_EQ(ReadFile(ScoreFile()), "[Before]\r\na=1\r\n[hitscore]\r\n0=x\r\n1=12.5\r\n2=y\r\n[After]\r\nb=2\r\n");
}

// A missing key 1, a missing section and a non-numeric value each read as 0, replacing the earlier
// 99.
TEST_F(HighScoreTest, UnreadableValuesGiveZero) {
    for (const char* text : {"[HitScore]\r\n2=40\r\n", "[Other]\r\n1=40\r\n", "[HitScore]\r\n1=abc\r\n"}) {
        SCOPED_TRACE(text);
        WriteFile(ScoreFile(), text);
        HighScore = 99;
        ReadHighScore();
        EXPECT_EQ(HighScore, 0);
    }
}

}  // namespace
