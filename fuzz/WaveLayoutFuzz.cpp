// Music files: the input is a music file, checked for a chunk layout the
// mixer's WAVE loader can take, as the music command checks it before the
// mixer sees the file. Anything that is no RIFF WAVE file passes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "input_sound/WaveLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    const std::string path = fuzzsupport::PrivateFolder() + "/music.wav";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fuzzsupport::Fail("no file for the music");
    if (size > 0 && std::fwrite(data, 1, size, file) != size) fuzzsupport::Fail("writing the music failed");
    std::fclose(file);
    const bool wave = size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
    if (!wave && !HasPlayableWaveLayout(path.c_str())) fuzzsupport::Fail("a file that is no WAVE file was refused");
    if (wave) HasPlayableWaveLayout(path.c_str());
    return 0;
}
