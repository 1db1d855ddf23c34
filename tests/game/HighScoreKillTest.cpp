// The game's save of "Hit Score.ini" killed with SIGKILL at random moments
// around it: the file is always the old or the new one, and no temporary
// file outlives the next save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "HandNotation.h"
#include "files/IniStore.h"
#include "game/HighScore.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ReadFile;

std::string ScoreText(int score) { return "[HitScore]\r\n1=" + std::to_string(score) + "\r\n"; }

std::set<std::string> Listing() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename());
    return names;
}

class HighScoreKillTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        OpenIniFile(StringValue(""));
    }
    void TearDown() override {
        OpenIniFile(StringValue(""));
        std::filesystem::current_path(previous_);
    }

    // The save of score as the game makes it, with its log lines dropped.
    static void Save(int score) {
        HighScore = score;
        testing::internal::CaptureStdout();
        hit_score();
        testing::internal::GetCapturedStdout();
    }

    // In memory where the system has such a folder: the test is about what
    // a kill leaves, not about the disk, and its hundreds of saves then
    // cost no disk writes.
    testsupport::TempDir dir_{std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : ""};
    std::filesystem::path previous_;
};

TEST_F(HighScoreKillTest, SaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    // Fewer under an emulator, where every fork copies the emulator.
    constexpr int kTrials = testsupport::kUnderEmulator ? 50 : 200;
    int score = 1000;
    Save(score);
    // How long a save takes here: the kills are spread over three times that,
    // from before the save starts to after it ended.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) Save(++score);
    const auto saveTime = (std::chrono::steady_clock::now() - start) / 5;
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 3);

    std::mt19937 random(16);
    int keptOld = 0, keptNew = 0, leftTemporary = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::fflush(stdout);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
            HighScore = score + 1;
            if (write(ready[1], "s", 1) != 1) _exit(1);
            hit_score();
            for (;;) pause();
        }
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, static_cast<long>(window.count()))(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const std::string text = ReadFile("Hit Score.ini");
        if (text == ScoreText(score)) {
            ++keptOld;
        } else if (text == ScoreText(score + 1)) {
            ++keptNew;
            ++score;
        } else {
            FAIL() << "trial " << trial << ": the file holds \"" << text << "\"";
        }
        if (Listing().size() > 1) ++leftTemporary;

        Save(++score);
        ASSERT_EQ(ReadFile("Hit Score.ini"), ScoreText(score)) << "trial " << trial;
        ASSERT_EQ(Listing(), std::set<std::string>{"Hit Score.ini"}) << "trial " << trial;
    }
    std::printf("%d kills within %lld us of the start of a save: old file %d, new file %d; a temporary file "
                "left %d times (each removed by the next save)\n",
                kTrials, static_cast<long long>(window.count()), keptOld, keptNew, leftTemporary);
}

}  // namespace
