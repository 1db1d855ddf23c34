// A frame of the network library's stream: "NL", the length in two bytes
// (high byte first), the bytes.
#pragma once

#include <string>

inline std::string NlFrame(const std::string& bytes) {
    return std::string("NL") + static_cast<char>(bytes.size() >> 8) + static_cast<char>(bytes.size() & 0xFF) + bytes;
}
