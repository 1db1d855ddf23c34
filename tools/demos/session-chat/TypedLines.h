// The lines typed on a descriptor (the chat demo's standard input), read
// with read() itself: lines that come in one read (pasted, or written by
// another program) are each taken at once, where a stdio buffer would hold
// them out of poll()'s sight until more input came.
#pragma once

#include <string>

class TypedLines {
public:
    // Lines of fd; a wait for them also ends as soon as wakeFd (-1: none)
    // is readable, which is never read here (LeaveSignals.h).
    explicit TypedLines(int fd, int wakeFd = -1) : fd_(fd), wakeFd_(wakeFd) {}

    enum class Result { kNone, kLine, kEnded };
    // The next whole line (without its line end) when one is read within
    // waitMs (0: only what is there already): kLine. At the end of input (or
    // a failed read) a last line without a line end is still given, then
    // kEnded for good. kNone when no line came in time or wakeFd was
    // readable.
    Result Next(int waitMs, std::string& line);
    // Waits up to waitMs or until wakeFd is readable, and takes no input:
    // what is typed meanwhile stays for later. Always kNone.
    Result Hold(int waitMs);

private:
    // Moves the first whole line of pending_ to line.
    bool TakeLine(std::string& line);

    int fd_;
    int wakeFd_;
    std::string pending_;
    bool ended_ = false;
};
