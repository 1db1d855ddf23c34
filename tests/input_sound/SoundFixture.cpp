/*
 * Builds test sounds with sox and lame run as child processes, keeps one shared folder of sample
 * files made on first use, and opens and tears down the global sound device and its slot array for
 * each test. OpenSound asks for the sample folder before opening the device. CloseSound stops the
 * music and frees the slots before the device, the reverse of the order they were created in. A
 * failing sox or lame run is recorded as a non-fatal failure, so the test goes on.
 */
#include "SoundFixture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "input_sound/Music.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundSlot.h"

namespace soundtest {

// EXPECT, not ASSERT: the result is returned even on failure, so callers can still read the
// output.
testsupport::ProcessResult Sox(const std::vector<std::string>& args) {
    testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/sox", args);
    EXPECT_EQ(r.status, 0) << r.output;
    return r;
}

void MakeTone(const std::string& wav, const std::string& rate, int channels, const std::string& seconds,
              const std::string& hertz) {
    Sox({"-n", "-r", rate, "-c", std::to_string(channels), "-b", "16", "-e", "signed-integer", wav, "synth", seconds,
         "sine", hertz, "vol", "0.5"});
}

void EncodeMp3(const std::string& wav, const std::string& mp3, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"--quiet"};
    // Caller options go before the two file names, which lame takes as input then output.
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {wav, mp3});
    const testsupport::ProcessResult r = testsupport::RunProcess("/usr/bin/lame", args);
    EXPECT_EQ(r.status, 0) << r.output;
}

const testsupport::TempDir& Sounds() {
    // Function-local statics: the files are made on the first call only, and later calls return
    // the same folder.
    static testsupport::TempDir folder;
    static testsupport::TempDir* dir = [] {
        testsupport::TempDir* d = &folder;
        MakeTone(d->File("beep.wav"), "44100", 2, "0.2", "1000");
        MakeTone(d->File("long.wav"), "44100", 2, "3", "1000");
        MakeTone(d->File("tune.wav"), "44100", 2, "0.5", "1000");
        EncodeMp3(d->File("tune.wav"), d->File("tune.mp3"));
        testsupport::WriteFile(d->File("junk.wav"), "RIFF....WAVEnot really a sound");
        // WAVE files without a format chunk, or without data.
        const std::string formatChunk("fmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0", 24);
        // Explicit lengths keep the embedded NUL bytes; without them each string would end at its
        // first NUL.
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
    // Each part is 32 bytes, so the item of 4 + 4 + 6 + 5 = 19 bytes gives size 19 + 32 = 51, and
    // the whole tag is 32 + 19 + 32 = 83 bytes.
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
    // Set before SoundDevice is built, so SDL picks this driver when audio starts.
    setenv("SDL_AUDIODRIVER", driver, 1);
    g_soundDevice = new SoundDevice;
    g_soundSlots = new SoundSlot[kSoundSlotCount];
}

void SoundTest::CloseSound() {
    StopMusic();
    delete[] g_soundSlots;
    // Nulled so that a second CloseSound, as SoundMixTest makes after Finish, deletes null, which
    // does nothing.
    g_soundSlots = nullptr;
    delete g_soundDevice;
    g_soundDevice = nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace soundtest
