#include "ShownText.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

}  // namespace

std::string ShownText(const std::string& bytes) {
    std::string shown;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 || byte == 0x7f) {
            AppendEscaped(shown, byte);
        } else if (byte == 0xc2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(bytes[i + 1]) <= 0x9f) {
            AppendEscaped(shown, byte);
            AppendEscaped(shown, static_cast<unsigned char>(bytes[++i]));
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}
