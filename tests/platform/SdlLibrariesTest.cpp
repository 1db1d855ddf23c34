// The SDL libraries are loaded when the window or the sound first needs them:
// no program of the PC board has them among the libraries loaded at start-up,
// and the first call into them loads them.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace {

// The NEEDED lines of a program's dynamic section.
std::string NeededLibraries(const std::string& program) {
    const testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/readelf", {"-d", "-W", program});
    EXPECT_EQ(r.status, 0) << r.output;
    std::string needed;
    for (const std::string& line : testsupport::Lines(r.output)) {
        if (line.find("(NEEDED)") != std::string::npos) needed += line + "\n";
    }
    return needed;
}

TEST(SdlLibraries, NoProgramLoadsThemAtStartUp) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const std::string& program : {std::string(GP2X_PROGRAM_PATH), self}) {
        const std::string needed = NeededLibraries(program);
        EXPECT_NE(needed.find("libc.so"), std::string::npos) << program << ":\n" << needed;
        EXPECT_EQ(needed.find("libSDL"), std::string::npos)
            << program << " loads SDL at start-up: does platform/pc/SdlLibraries.cpp define every SDL function "
            << "the system calls?\n" << needed;
    }
}

TEST(SdlLibraries, TheFirstCallLoadsThem) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512), 0) << SDL_GetError();
    const std::string maps = testsupport::ReadFile("/proc/self/maps");
    EXPECT_NE(maps.find("libSDL_mixer-1.2.so"), std::string::npos);
    EXPECT_NE(maps.find("libSDL-1.2.so"), std::string::npos);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    Mix_CloseAudio();
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
}

}  // namespace
