// Input scripts: what the buttons and the stylus do, by presented frame (and
// by the frames that pass while a program waits for input without presenting
// one: InputBoard::InputFrame).
//
// One command a line; blank lines and text after '#' are ignored:
//   frame N: buttons A,B,UP     the buttons held from frame N on (none: all
//                               released); names or numbers (0x3000)
//   frame N: touch X Y          the stylus down at screen pixel (X, Y)
//   frame N: release            the stylus lifted
// Words are separated by blanks. The colon after N may be left out (no
// other colon is taken), and button names may be separated by commas,
// blanks or both; words are read in any case.
// Button names (any case): UP, UP-LEFT, LEFT, DOWN-LEFT, DOWN, DOWN-RIGHT,
// RIGHT, UP-RIGHT, START, SELECT, L, R, A, B, X, Y, VOL+, VOL-, PUSH (the
// stick press); also UPLEFT, VOLUP, VOLDOWN, STICK. Commands of one frame
// apply in the order written. A line that cannot be read is reported once
// and skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct InputScriptEvent {
    enum class Kind { Buttons, Touch, Release };
    long frame = 0;
    Kind kind = Kind::Buttons;
    uint32_t lines = 0;  // Buttons: the lines held
    int x = 0, y = 0;    // Touch: screen pixel
};

struct InputScript {
    std::vector<InputScriptEvent> events;  // sorted by frame, stable
};

// Parses text; each line that cannot be read adds one message (with its line
// number) to errors and is skipped.
InputScript ParseInputScript(const std::string& text, std::vector<std::string>* errors);

// Reads and parses the file at path, reporting problems on standard error.
// A file that cannot be read gives an empty script and one line with the
// system's reason: "input script PATH: cannot be read (No such file or
// directory)".
InputScript LoadInputScript(const std::string& path);

// The button lines of a name ("A", "vol+", "0x3000"); false when unknown.
bool ButtonLinesForName(const std::string& name, uint32_t* lines);

}  // namespace platform
