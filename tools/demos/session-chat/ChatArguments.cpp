#include "ChatArguments.h"

#include <cstdio>

#include "ShownText.h"
#include "Utf8Sequence.h"
#include "net/SessionMessage.h"

bool ReadPort(const char* text, uint16_t& port) {
    unsigned long value = 0;
    if (*text == 0) return false;
    for (const char* c = text; *c != 0; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(*c - '0');
        if (value > 65535) return false;
    }
    if (value == 0) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

std::string NameToRegister(const std::string& name) {
    if (name.size() <= kMaxNameLength) return name;
    // A UTF-8 character is at most four bytes: one split by the cut starts
    // at most three bytes before it. (Two valid sequences cannot overlap,
    // so the first one found that reaches past the cut is the only one.)
    for (size_t start = kMaxNameLength - 1; start >= kMaxNameLength - 3; --start) {
        if (start + Utf8SequenceLength(name, start) > kMaxNameLength) return name.substr(0, start);
    }
    return name.substr(0, kMaxNameLength);
}

void RefuseArguments(const char* program, const char* arguments, const std::string& why) {
    std::fprintf(stderr, "%s: %s (usage: %s %s)\n", program, why.c_str(), program, arguments);
}

bool ReadPortAndName(const char* program, const char* arguments, const char* portText, const char* name,
                     uint16_t& port) {
    if (!ReadPort(portText, port)) {
        RefuseArguments(program, arguments,
                        "PORT must be a number from 1 to 65535, not \"" + ShownText(portText) + "\"");
        return false;
    }
    if (*name == 0) {
        RefuseArguments(program, arguments, "NAME must not be empty");
        return false;
    }
    return true;
}
