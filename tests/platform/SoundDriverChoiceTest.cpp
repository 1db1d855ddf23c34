// The sound driver of a run that names none: on a machine without a sound
// device the program takes the dummy driver and says so in one line, and
// ALSA never gets to print its errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

#include "support/TestSupport.h"

namespace {

using testsupport::TempDir;

const std::string kDummyLine =
    "sound: no sound device found; using the dummy driver (SDL_AUDIODRIVER=dummy), so nothing is heard\n";

bool PathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The game for ten frames, headless, with SDL_AUDIODRIVER unset, its
// sound-server places in an empty folder of its own plus `env`.
class SoundDriverChoice : public ::testing::Test {
protected:
    void SetUp() override {
        if (PathExists("/dev/snd") || PathExists("/dev/dsp") || PathExists("/etc/asound.conf"))
            GTEST_SKIP() << "this machine has sound devices or an ALSA configuration";
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        hadDriver_ = driver != nullptr;
        const char* server = std::getenv("PULSE_SERVER");
        savedServer_ = server ? server : "";
        hadServer_ = server != nullptr;
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("PULSE_SERVER");
    }
    void TearDown() override {
        if (hadDriver_) setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        if (hadServer_) setenv("PULSE_SERVER", savedServer_.c_str(), 1);
    }

    testsupport::ProcessResult RunGame(std::map<std::string, std::string> env = {}) {
        env.emplace("GP2X_SIM_VIDEO", "headless");
        env.emplace("GP2X_SIM_CLOCK", "virtual");
        env.emplace("GP2X_SIM_FRAMES", "10");
        env.emplace("XDG_RUNTIME_DIR", dir_.Path());
        env.emplace("HOME", dir_.Path());
        return testsupport::RunProcess(GP2X_PROGRAM_PATH, {}, env, GP2X_DATA_DIR);
    }

    TempDir dir_;

private:
    std::string savedDriver_, savedServer_;
    bool hadDriver_ = false, hadServer_ = false;
};

TEST_F(SoundDriverChoice, WithoutASoundDeviceTheDummyDriverIsTakenInOneLine) {
    const auto result = RunGame();
    EXPECT_EQ(result.status, 0) << result.output;
    const size_t line = result.output.find(kDummyLine);
    EXPECT_NE(line, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(kDummyLine, line + 1), std::string::npos) << "said more than once:\n" << result.output;
    EXPECT_EQ(result.output.find("ALSA lib"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("shutdown\n"), std::string::npos) << result.output;
}

// A driver named by the user is left to SDL: nothing is said when it plays,
// one line naming it when it opens no device; the game goes on silently.
TEST_F(SoundDriverChoice, ANamedDriverIsLeftToSdlAndNamedInOneLineWhenItOpensNoDevice) {
    const struct {
        const char* driver;
        std::string line;  // empty: nothing is said
    } cases[] = {
        {"dummy", ""},
        {"nosuch", "SDL_AUDIODRIVER=\"nosuch\": no sound device opens with this driver (No available audio device); "
                   "nothing is heard\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        const auto result = RunGame({{"SDL_AUDIODRIVER", c.driver}});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.output.find("sound: "), std::string::npos) << result.output;
        const size_t line = result.output.find("SDL_AUDIODRIVER=");
        if (c.line.empty()) {
            EXPECT_EQ(line, std::string::npos) << result.output;
        } else {
            EXPECT_EQ(result.output.substr(line == std::string::npos ? 0 : line, c.line.size()), c.line)
                << result.output;
            EXPECT_EQ(result.output.find("SDL_AUDIODRIVER=", line + 1), std::string::npos) << result.output;
        }
    }
}

// A sound server that may play is left to SDL: nothing is said.
TEST_F(SoundDriverChoice, ASoundServerIsLeftAlone) {
    ASSERT_EQ(mkdir(dir_.File("pulse").c_str(), 0700), 0);
    testsupport::WriteFile(dir_.File("pulse/native"), "");
    const auto server = RunGame();
    EXPECT_EQ(server.status, 0) << server.output;
    EXPECT_EQ(server.output.find("sound: "), std::string::npos) << server.output;
}

}  // namespace
