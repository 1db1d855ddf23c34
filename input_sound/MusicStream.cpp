#include "input_sound/MusicStream.h"

#include <cstdio>

#include "input_sound/Mp3Reader.h"
#include "input_sound/WaveReader.h"

MusicStream OpenMusicStream(const char* path, std::string& reason) {
    unsigned char head[12];
    size_t got = 0;
    if (FILE* file = std::fopen(path, "rb")) {
        got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    } else {
        reason = std::string("Couldn't open '") + path + "'";
        return {};
    }
    if (IsWaveHeader(head, got)) return {OpenCanonicalWave(path, reason), MUS_WAV};
    if (IsMp3Header(head, got)) return {OpenCheckedMp3(path, reason), MUS_MP3};
    reason = "Unrecognized music format (only WAV and MP3 files are played)";
    return {};
}
