#include "input_sound/MusicStream.h"

#include <cstdio>

#include "input_sound/Mp3Reader.h"
#include "input_sound/WaveReader.h"

MusicStream OpenMusicStream(const char* path, std::string& reason) {
    // One open file is sniffed, checked and streamed, so the mixer reads
    // the very bytes the reader checked.
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        reason = std::string("Couldn't open '") + path + "'";
        return {};
    }
    unsigned char head[12];
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (IsWaveHeader(head, got)) return {OpenCanonicalWave(file, reason), MUS_WAV};
    if (IsMp3Header(head, got)) return {OpenCheckedMp3(file, reason), MUS_MP3};
    std::fclose(file);
    reason = "Unrecognized music format (only WAV and MP3 files are played)";
    return {};
}
