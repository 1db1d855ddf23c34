/*
 * Turns the text of an input script into InputScriptEvents sorted by frame. ParseInputScript drops
 * the text after '#' and trims each line, then hands it to ParseLine, which checks the "frame N"
 * prefix and picks the command by its third word. Button names go through ButtonLinesForName,
 * which looks them up in a table or reads them as a number. A line that fails adds one message and
 * is skipped. LoadInputScript reads the whole file before parsing, so a read error gives an empty
 * script rather than a partial one.
 */
#include "platform/pc/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/ButtonLines.h"

namespace platform {
namespace {

struct NamedLines {
    const char* name;
    uint32_t lines;
};

// Compared against the upper-cased word, so every name here must be upper case; several names give
// the same lines.
constexpr NamedLines kButtonNames[] = {
    {"UP", kLineUp},          {"UP-LEFT", kLineUpLeft},       {"UPLEFT", kLineUpLeft},
    {"LEFT", kLineLeft},      {"DOWN-LEFT", kLineDownLeft},   {"DOWNLEFT", kLineDownLeft},
    {"DOWN", kLineDown},      {"DOWN-RIGHT", kLineDownRight}, {"DOWNRIGHT", kLineDownRight},
    {"RIGHT", kLineRight},    {"UP-RIGHT", kLineUpRight},     {"UPRIGHT", kLineUpRight},
    {"START", kLineStart},    {"SELECT", kLineSelect},        {"L", kLineL},
    {"R", kLineR},            {"A", kLineA},                  {"B", kLineB},
    {"X", kLineX},            {"Y", kLineY},                  {"VOL+", kLineVolUp},
    {"VOLUP", kLineVolUp},    {"VOL-", kLineVolDown},         {"VOLDOWN", kLineVolDown},
    {"PUSH", kLineStickPress}, {"STICK", kLineStickPress},
};

// Only ASCII letters change; other bytes pass through, so "vol+" becomes "VOL+".
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// '\r' counts as blank so lines ending in CRLF trim cleanly; '\n' never reaches here because
// getline splits on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Splits at blanks and commas.
std::vector<std::string> Tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        // Runs of separators give no empty tokens: "A,,B" yields A and B.
        if (IsBlank(c) || c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool ParseLong(const std::string& s, long min, long max, long* out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // A nonempty end rejects trailing text such as "12x"; strtol still accepts a leading sign, so
    // "+5" reads as 5.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

// The blank-separated words of a line, with the position just after each.
struct Words {
    std::vector<std::string> text;
    std::vector<size_t> ends;
};

// For "frame 3 touch" the words are frame, 3 and touch, ending at 5, 7 and 13.
Words SplitWords(const std::string& line) {
    Words words;
    for (size_t i = 0; i < line.size();) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        size_t b = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        words.text.push_back(line.substr(b, i - b));
        words.ends.push_back(i);
    }
    return words;
}

// Parses one line (comment already removed, not empty). Empty result on
// success, else the reason.
std::string ParseLine(std::string line, InputScriptEvent* event) {
    // The colon belongs right after the frame number, and may be left out.
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        // "frame 3 touch 1:2" has four words before its colon and is rejected; the colon is then
        // replaced by a blank so "frame 3:buttons" splits into three words.
        if (SplitWords(line.substr(0, colon)).text.size() != 2) return "a colon only after the frame number";
        line[colon] = ' ';
    }
    const Words split = SplitWords(line);
    const std::vector<std::string>& words = split.text;
    const std::vector<size_t>& ends = split.ends;
    if (words.size() < 2 || Upper(words[0]) != "FRAME") return "expected \"frame N: command\"";
    // The command is always the third word, after "frame" and N.
    const size_t next = 2;
    long frame = 0;
    // The same limit on every build: 2^31 - 1 frames, more than a year at 60 Hz.
    if (!ParseLong(words[1], 0, 2147483647L, &frame)) return "bad frame number \"" + words[1] + "\"";
    if (next >= words.size()) return "missing command";
    event->frame = frame;
    std::string command = Upper(words[next]);
    // The rest is cut from the line at the command word's end, so commas and spacing reach Tokens
    // unchanged.
    std::string rest = Trim(line.substr(ends[next]));

    if (command == "BUTTONS") {
        event->kind = InputScriptEvent::Kind::Buttons;
        // With no names after "buttons" the lines stay 0, which releases every button.
        event->lines = 0;
        for (const std::string& token : Tokens(rest)) {
            uint32_t lines = 0;
            if (!ButtonLinesForName(token, &lines)) return "unknown button \"" + token + "\"";
            event->lines |= lines;
        }
        return "";
    }
    if (command == "TOUCH") {
        std::vector<std::string> args = Tokens(rest);
        long x = 0, y = 0;
        if (args.size() != 2 || !ParseLong(args[0], -32768, 32767, &x) || !ParseLong(args[1], -32768, 32767, &y))
            return "expected \"touch X Y\"";
        event->kind = InputScriptEvent::Kind::Touch;
        event->x = static_cast<int>(x);
        event->y = static_cast<int>(y);
        return "";
    }
    if (command == "RELEASE") {
        if (!rest.empty()) return "\"release\" takes nothing";
        event->kind = InputScriptEvent::Kind::Release;
        return "";
    }
    // The command is quoted as written, not upper-cased.
    return "unknown command \"" + words[next] + "\"";
}

}  // namespace

bool ButtonLinesForName(const std::string& name, uint32_t* lines) {
    std::string upper = Upper(name);
    for (const NamedLines& n : kButtonNames) {
        if (upper == n.name) {
            *lines = n.lines;
            return true;
        }
    }
    // A number must start with a digit. strtoull with base 0 reads "0x3000" as hex and "010" as
    // octal 8. Values over 32 bits are rejected.
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(name.c_str(), &end, 0);
        if (errno == 0 && *end == '\0' && v <= 0xFFFFFFFFull) {
            *lines = static_cast<uint32_t>(v);
            return true;
        }
    }
    return false;
}

InputScript ParseInputScript(const std::string& text, std::vector<std::string>* errors) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Blank and comment lines are counted too, so reported numbers match the file's lines.
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string line = raw;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        InputScriptEvent event;
        std::string problem = ParseLine(line, &event);
        if (!problem.empty()) {
            if (errors) errors->push_back("line " + std::to_string(lineNumber) + ": " + problem + ": " + Trim(raw));
            continue;
        }
        script.events.push_back(event);
    }
    // A stable sort keeps the commands of one frame in written order. StepScript applies them in
    // the order of the vector.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    std::string content;
    FILE* file = std::fopen(path.c_str(), "rb");
    bool read = file != nullptr;
    if (file) {
        char block[4096];
        while (size_t n = std::fread(block, 1, sizeof block, file)) content.append(block, n);
        read = !std::ferror(file);
        // fclose may change errno, so the read's errno is kept for the message; when fopen failed,
        // errno is still fopen's.
        const int readError = errno;
        std::fclose(file);
        errno = readError;
    }
    if (!read) {
        std::fprintf(stderr, "input script %s: cannot be read (%s)\n", path.c_str(), std::strerror(errno));
        return InputScript();
    }
    std::vector<std::string> errors;
    InputScript script = ParseInputScript(content, &errors);
    for (const std::string& e : errors) std::fprintf(stderr, "input script %s: %s (skipped)\n", path.c_str(), e.c_str());
    return script;
}

}  // namespace platform
