// Encodes a WAV file to MP3 with the system's `lame` program.
#pragma once

#include <string>

namespace assetgen {

// Runs `lame` (found on the PATH) quietly on the WAV file. Returns an empty
// text on success, else what went wrong.
std::string EncodeMp3(const std::string& wavPath, const std::string& mp3Path);

}  // namespace assetgen
