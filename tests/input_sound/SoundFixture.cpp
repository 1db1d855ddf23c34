#include "SoundFixture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "input_sound/Music.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundSlot.h"

namespace soundtest {

testsupport::ProcessResult Sox(const std::vector<std::string>& args) {
    testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/sox", args);
    EXPECT_EQ(r.status, 0) << r.output;
    return r;
}

const testsupport::TempDir& Sounds() {
    static testsupport::TempDir folder;
    static testsupport::TempDir* dir = [] {
        testsupport::TempDir* d = &folder;
        const std::vector<std::string> format = {"-r", "44100", "-b", "16", "-c", "2", "-e", "signed-integer"};
        auto make = [&](const std::string& name, const char* seconds) {
            std::vector<std::string> args = {"-n"};
            args.insert(args.end(), format.begin(), format.end());
            args.insert(args.end(), {d->File(name), "synth", seconds, "sine", "1000", "vol", "0.5"});
            Sox(args);
        };
        make("beep.wav", "0.2");
        make("long.wav", "3");
        make("tune.wav", "0.5");
        testsupport::ProcessResult r =
            testsupport::RunProcess("/usr/bin/lame", {"--quiet", d->File("tune.wav"), d->File("tune.mp3")});
        EXPECT_EQ(r.status, 0) << r.output;
        testsupport::WriteFile(d->File("junk.wav"), "RIFF....WAVEnot really a sound");
        // WAVE files without a format chunk, or without data.
        const std::string formatChunk("fmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0", 24);
        testsupport::WriteFile(d->File("no-format.wav"), std::string("RIFF\x1e\0\0\0WAVEjunk\x12\0\0\0not really a sound", 38));
        testsupport::WriteFile(d->File("no-data.wav"), std::string("RIFF\0\0\0\0WAVE", 12) + formatChunk);
        return d;
    }();
    return *dir;
}

std::string SoundFile(const std::string& name) { return Sounds().File(name); }

SDL_RWops* OpenSoundPath(const std::string& path, SoundUse use, std::string& reason) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = "cannot open " + path;
        return nullptr;
    }
    return OpenSoundFile(file, use, reason);
}

std::string ApeTag() {
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                           static_cast<char>(v >> 24)};
    };
    const std::string item = le32(5) + le32(0) + "Title" + '\0' + "tune!";
    const uint32_t size = static_cast<uint32_t>(item.size()) + 32;  // with the footer
    auto part = [&](uint32_t flags) { return "APETAGEX" + le32(2000) + le32(size) + le32(1) + le32(flags) + std::string(8, '\0'); };
    return part(0xA0000000) + item + part(0x80000000);  // a header, the item, the footer
}

std::string ReadAll(SDL_RWops* stream) {
    std::string out;
    char buffer[997];
    for (int n; (n = SDL_RWread(stream, buffer, 1, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    return out;
}

void SoundTest::OpenSound(const char* driver) {
    Sounds();
    setenv("SDL_AUDIODRIVER", driver, 1);
    g_soundDevice = new SoundDevice;
    g_soundSlots = new SoundSlot[kSoundSlotCount];
}

void SoundTest::CloseSound() {
    StopMusic();
    delete[] g_soundSlots;
    g_soundSlots = nullptr;
    delete g_soundDevice;
    g_soundDevice = nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace soundtest
