// Readable names for parameterised tests. GoogleTest takes only letters,
// digits and '_' in a name, so the texts and numbers of a case are spelt
// out: each run of letters and digits as it is, every other character as a
// word, joined by '_' ("a,b" -> "a_comma_b", "-2.5" -> "minus_2_point_5").
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string TestNamePart(const std::string& text) {
    if (text.empty()) return "empty";
    std::string name;
    auto word = [&name](const std::string& w) { name += (name.empty() ? "" : "_") + w; };
    bool inRun = false;
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (!inRun) word("");
            name += static_cast<char>(c);
            inRun = true;
            continue;
        }
        inRun = false;
        switch (c) {
        case ',': word("comma"); break;
        case ';': word("semicolon"); break;
        case ' ': word("space"); break;
        case '.': word("point"); break;
        case '-': word("minus"); break;
        case '+': word("plus"); break;
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", c);
            word(hex);
        }
        }
    }
    return name;
}

// A number as %.12g gives it, spelt out.
inline std::string TestNamePart(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", number);
    return TestNamePart(std::string(text));
}

}  // namespace testsupport
