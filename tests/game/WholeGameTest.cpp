// The whole game, run as the built program on the simulated board: headless,
// on the virtual clock, driven by an input script. Key frames are compared
// with golden pictures in tests/game/golden; GP2X_UPDATE_GOLDEN=1 writes the
// captured frames there instead (tools/update-golden.sh), on purpose only.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kSourceDir = GP2X_TEST_SOURCE_DIR;
const std::string kGoldenDir = kSourceDir + "/tests/game/golden";

bool UpdatingGolden() {
    const char* value = std::getenv("GP2X_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// The "# capture NAME: FRAME" lines of a session script.
std::vector<std::pair<std::string, long>> CapturesOf(const std::string& script) {
    std::vector<std::pair<std::string, long>> captures;
    std::istringstream in(script);
    std::string line;
    const std::string marker = "# capture ";
    while (std::getline(in, line)) {
        if (line.compare(0, marker.size(), marker) != 0) continue;
        const size_t colon = line.find(':', marker.size());
        if (colon == std::string::npos) continue;
        captures.emplace_back(line.substr(marker.size(), colon - marker.size()),
                              std::stol(line.substr(colon + 1)));
    }
    return captures;
}

// A folder that holds a copy of the program beside links to its data files,
// so that the high-score file it writes lands in the folder.
class GameFolder {
public:
    GameFolder() {
        const std::string program = GP2X_PROGRAM_PATH;
        WriteFile(ProgramPath(), ReadFile(program));
        chmod(ProgramPath().c_str(), 0755);
        const std::string data = GP2X_DATA_DIR;
        DIR* dir = opendir(data.c_str());
        if (dir == nullptr) {
            ADD_FAILURE() << "no data folder " << data;
            return;
        }
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == "videopoker" || name == "Hit Score.ini") continue;
            if (symlink((data + "/" + name).c_str(), dir_.File(name).c_str()) != 0)
                ADD_FAILURE() << "cannot link " << name;
        }
        closedir(dir);
    }

    std::string ProgramPath() const { return dir_.File("videopoker"); }
    std::string File(const std::string& name) const { return dir_.File(name); }

    // Runs the program with the script; frames listed are captured into
    // the folder "frames".
    testsupport::ProcessResult Run(const std::string& scriptPath, const std::string& captureList,
                                   long exitAfterFrames) const {
        std::map<std::string, std::string> env = {
            {"GP2X_SIM_CLOCK", "virtual"},
            {"GP2X_SIM_VIDEO", "headless"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"GP2X_SIM_INPUT", scriptPath},
            {"GP2X_SIM_FRAMES", std::to_string(exitAfterFrames)},
        };
        if (!captureList.empty()) {
            env["GP2X_SIM_CAPTURE"] = File("frames");
            env["GP2X_SIM_CAPTURE_FRAMES"] = captureList;
        }
        return RunProcess(ProgramPath(), {}, env, dir_.Path());
    }

    std::string CapturedFrame(long frame) const {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
        return File("frames/") + name;
    }

private:
    TempDir dir_;
};

// Compares a captured frame with its golden picture (or makes it the golden
// picture when updating).
::testing::AssertionResult MatchesGolden(const std::string& captured, const std::string& goldenName) {
    const std::string golden = kGoldenDir + "/" + goldenName + ".png";
    if (!FileExists(captured)) return ::testing::AssertionFailure() << "frame not captured: " << captured;
    if (UpdatingGolden()) {
        mkdir(kGoldenDir.c_str(), 0755);
        WriteFile(golden, ReadFile(captured));
        return ::testing::AssertionSuccess();
    }
    RgbaImage expected;
    RgbaImage actual;
    if (expected.LoadPng(golden.c_str(), kNoKeyColour) != 1)
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    if (actual.LoadPng(captured.c_str(), kNoKeyColour) != 1)
        return ::testing::AssertionFailure() << "unreadable capture " << captured;
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure() << goldenName << ": size differs";
    long differing = 0;
    int left = actual.width(), top = actual.height(), right = -1, bottom = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const uint8_t* a = actual.Pixel(x, y);
            const uint8_t* e = expected.Pixel(x, y);
            if (a[0] == e[0] && a[1] == e[1] && a[2] == e[2]) continue;
            ++differing;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string kept = std::string(GP2X_TEST_BINARY_DIR) + "/golden-mismatch-" + goldenName + ".png";
    WriteFile(kept, ReadFile(captured));
    return ::testing::AssertionFailure() << goldenName << ": " << differing << " pixels differ in (" << left << ", "
                                         << top << ")-(" << right << ", " << bottom << "); the frame is kept in "
                                         << kept;
}

// The start and the end of a run as the log shows them.
void ExpectCleanLog(const std::string& output) {
    EXPECT_NE(output.find("Init OK\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("LOADSPRITE: failed"), std::string::npos) << output;
    EXPECT_EQ(output.find("PLAYMUSIC:"), std::string::npos) << output;
    EXPECT_NE(output.find("shutdown\n"), std::string::npos) << output;
    EXPECT_NE(output.find("exit\n"), std::string::npos) << output;
}

std::string CaptureList(const std::vector<std::pair<std::string, long>>& captures) {
    std::string list;
    for (const auto& [name, frame] : captures) list += (list.empty() ? "" : ",") + std::to_string(frame);
    return list;
}

// Button control: title, bet, deal, hold two cards, draw, a win paid on the
// staked bet although the bet was raised before the payment, cash-out of
// the best credit, game over, replay, a lost hand and the quit button.
TEST(WholeGame, ButtonSessionPlaysToTheQuitButton) {
    GameFolder folder;
    const std::string script = kSourceDir + "/tools/sessions/button-session.txt";
    const auto captures = CapturesOf(ReadFile(script));
    ASSERT_GE(captures.size(), 8u);

    // The session ends on the quit button, long before the exit combination
    // would end it (a frame just before that is never presented).
    const auto result = folder.Run(script, CaptureList(captures) + ",3999", 4000);
    EXPECT_EQ(result.status, 0) << result.output;
    ExpectCleanLog(result.output);
    EXPECT_FALSE(FileExists(folder.CapturedFrame(3999))) << "the quit button did not end the game";

    // The cash-out banked the best credit of the run (10, the credit at the
    // start), not the credit of 7 it emptied.
    EXPECT_EQ(ReadFile(folder.File("Hit Score.ini")), "[HitScore]\r\n1=10\r\n");

    for (const auto& [name, frame] : captures)
        EXPECT_TRUE(MatchesGolden(folder.CapturedFrame(frame), "button-" + name));
}

// A short soak: the generated touch session of bench/soak.sh (deals, draws,
// cash-outs when offered, SELECT and replay, round after round) for 4000
// frames (1000 under an emulator). Under the sanitizer build a leak fails
// the run at its exit.
TEST(WholeGame, SoakSessionRunsCleanlyToItsEnd) {
    GameFolder folder;
    const int frames = testsupport::kUnderEmulator ? 1000 : 4000;
    const std::string script = folder.File("soak-session.txt");
    const auto made = RunProcess("/usr/bin/python3", {kSourceDir + "/tools/sessions/make_soak_session.py",
                                                      std::to_string(frames), script});
    ASSERT_EQ(made.status, 0) << made.output;
    const auto result = folder.Run(script, "", frames);
    EXPECT_EQ(result.status, 0) << result.output.substr(result.output.size() > 4000 ? result.output.size() - 4000 : 0);
    ExpectCleanLog(result.output);
}

// Touch control: after A on the title the stylus alone changes to the
// 53-card deck (whose statistics panel leaves out the high pair's label but
// not its count), deals, holds two cards and draws.
TEST(WholeGame, TouchControlPlaysAHandWithTheStylus) {
    GameFolder folder;
    const std::string script = kSourceDir + "/tools/sessions/touch-hand.txt";
    const auto captures = CapturesOf(ReadFile(script));
    ASSERT_EQ(captures.size(), 4u);

    const auto result = folder.Run(script, CaptureList(captures), 320);
    EXPECT_EQ(result.status, 0) << result.output;
    ExpectCleanLog(result.output);
    EXPECT_FALSE(FileExists(folder.File("Hit Score.ini")));
    for (const auto& [name, frame] : captures)
        EXPECT_TRUE(MatchesGolden(folder.CapturedFrame(frame), "touch-" + name));
}

// Button control chosen with B while the pointer rests on the deck button
// (the title shown long enough for a deck change to be due): the B still
// held on the table's first frames does not change the deck; B pressed
// again after it was let go does.
TEST(WholeGame, TheBThatChoseButtonControlDoesNotChangeTheDeck) {
    GameFolder folder;
    const std::string script = kSourceDir + "/tools/sessions/choice-session.txt";
    const auto captures = CapturesOf(ReadFile(script));
    ASSERT_EQ(captures.size(), 2u);

    const auto result = folder.Run(script, CaptureList(captures), 120);
    EXPECT_EQ(result.status, 0) << result.output;
    ExpectCleanLog(result.output);
    for (const auto& [name, frame] : captures)
        EXPECT_TRUE(MatchesGolden(folder.CapturedFrame(frame), "choice-" + name));
}

// SELECT between games writes the score 10 at once, keeping the file's
// other sections in their order.
TEST(WholeGame, SelectBetweenGamesRewritesTheSavedScore) {
    GameFolder folder;
    WriteFile(folder.File("Hit Score.ini"), "[Other]\r\na=1\r\n[HitScore]\r\n1=55\r\n");
    const std::string script = folder.File("select.txt");
    WriteFile(script,
              "frame 5: buttons B\n"
              "frame 6: buttons\n"
              "frame 40: buttons SELECT\n"
              "frame 42: buttons\n");
    const auto result = folder.Run(script, "", 60);
    EXPECT_EQ(result.status, 0) << result.output;
    ExpectCleanLog(result.output);
    EXPECT_EQ(ReadFile(folder.File("Hit Score.ini")), "[Other]\r\na=1\r\n[HitScore]\r\n1=10\r\n");
}

}  // namespace
