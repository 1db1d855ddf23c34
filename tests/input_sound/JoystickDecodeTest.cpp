// The button word decoded into joystick 0 and keyboard keys.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "input_sound/Gp2xInput.h"
#include "input_sound/KeyMap.h"

namespace {

struct Decoded {
    int x, y, rx, rz;
    std::set<int> buttons;
    std::set<unsigned> keys;
};

// Decodes word through a fresh Gp2xInput and checks the fields no bit can move.
Decoded Decode(uint32_t word) {
    Gp2xInput input;
    input.buttonWord = word;
    JoystickState s;
    // The 0xA5 filler in every byte exposes any field that GetJoystickState leaves unwritten.
    std::memset(&s, 0xA5, sizeof s);
    // Joystick 7 is asked for, and the call still returns 1.
    EXPECT_EQ(input.GetJoystickState(&s, 7), 1);
    // Everything the word cannot move stays at rest.
    EXPECT_EQ(s.z, 0);
    EXPECT_EQ(s.ry, 0);
    EXPECT_EQ(s.sliders[0], 0);
    EXPECT_EQ(s.sliders[1], 0);
    for (uint32_t hat : s.hats) EXPECT_EQ(hat, kHatCentred);
    Decoded d{s.x, s.y, s.rx, s.rz, {}, {}};
    // Each button must be exactly 0 or 1, and none past button 10 (R) may be set.
    for (int b = 0; b < 32; ++b) {
        EXPECT_LE(s.buttons[b], 1);
        if (s.buttons[b]) d.buttons.insert(b);
    }
    EXPECT_TRUE(d.buttons.empty() || *d.buttons.rbegin() <= 10);
    // All 256 key codes are tested, so a key a bit presses but the case omits shows up as an extra
    // entry.
    for (unsigned code = 0; code < 256; ++code)
        if (KeyCodeIsDown(s, code)) d.keys.insert(code);
    return d;
}

// Full deflection of an axis; the table writes the two ends as -F and F.
constexpr int F = 32767;

struct Case {
    const char* name;
    uint32_t word;
    int x, y, rx, rz;
    std::set<int> buttons;
    std::set<unsigned> keys;
};

// Bits 0 to 7 are the eight stick directions and 8 to 18 the other controls. A diagonal next to
// its straight neighbour collapses to the straight one, opposite directions cancel to 0 (L and R
// still press their buttons), and both volume bits add key 1.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"nothing", 0, 0, 0, 0, 0, {}, {}},
        {"up", 1u << 0, 0, -F, 0, 0, {}, {200}},
        {"up-left", 1u << 1, -F, -F, 0, 0, {}, {200, 203}},
        {"left", 1u << 2, -F, 0, 0, 0, {}, {203}},
        {"down-left", 1u << 3, -F, F, 0, 0, {}, {203, 208}},
        {"down", 1u << 4, 0, F, 0, 0, {}, {208}},
        {"down-right", 1u << 5, F, F, 0, 0, {}, {205, 208}},
        {"right", 1u << 6, F, 0, 0, 0, {}, {205}},
        {"up-right", 1u << 7, F, -F, 0, 0, {}, {200, 205}},
        {"START", 1u << 8, 0, 0, 0, 0, {5}, {28}},
        {"SELECT", 1u << 9, 0, 0, 0, 0, {6}, {15}},
        {"L", 1u << 10, 0, 0, -F, 0, {9}, {42}},
        {"R", 1u << 11, 0, 0, F, 0, {10}, {54}},
        {"A", 1u << 12, 0, 0, 0, 0, {0}, {30, 44}},
        {"B", 1u << 13, 0, 0, 0, 0, {1}, {32, 45}},
        {"X", 1u << 14, 0, 0, 0, 0, {2}, {29, 31}},
        {"Y", 1u << 15, 0, 0, 0, 0, {3}, {17, 58}},
        {"VOL+", 1u << 16, 0, 0, 0, -F, {8}, {201}},
        {"VOL-", 1u << 17, 0, 0, 0, F, {7}, {209}},
        {"stick press", 1u << 18, 0, 0, 0, 0, {4}, {57}},
        // Combinations.
        {"up with up-right counts as up", (1u << 0) | (1u << 7), 0, -F, 0, 0, {}, {200}},
        {"down with down-right counts as down", (1u << 4) | (1u << 5), 0, F, 0, 0, {}, {208}},
        {"right with up-right counts as right", (1u << 6) | (1u << 7), F, 0, 0, 0, {}, {205}},
        {"left with down-left counts as left", (1u << 2) | (1u << 3), -F, 0, 0, 0, {}, {203}},
        {"up and left stay a diagonal", (1u << 0) | (1u << 2), -F, -F, 0, 0, {}, {200, 203}},
        {"left and right cancel", (1u << 2) | (1u << 6), 0, 0, 0, 0, {}, {}},
        {"L and R cancel", (1u << 10) | (1u << 11), 0, 0, 0, 0, {9, 10}, {42, 54}},
        {"both volume keys: the exit combination", (1u << 16) | (1u << 17), 0, 0, 0, 0, {7, 8}, {1, 201, 209}},
    };
    return cases;
}

TEST(JoystickDecode, EveryBitAloneAndTheCombinations) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Decoded d = Decode(c.word);
        EXPECT_EQ(d.x, c.x);
        EXPECT_EQ(d.y, c.y);
        EXPECT_EQ(d.rx, c.rx);
        EXPECT_EQ(d.rz, c.rz);
        EXPECT_EQ(d.buttons, c.buttons);
        EXPECT_EQ(d.keys, c.keys);
    }
}

// Every bit from 19 to 31 alone decodes to nothing.
TEST(JoystickDecode, BitsAboveTheStickPressMeanNothing) {
    for (int bit = 19; bit < 32; ++bit) {
        SCOPED_TRACE(bit);
        Decoded d = Decode(1u << bit);
        EXPECT_EQ(d.x | d.y | d.rx | d.rz, 0);
        EXPECT_TRUE(d.buttons.empty());
        EXPECT_TRUE(d.keys.empty());
    }
}

TEST(JoystickDecode, KeyCodeCharacters) {
    const std::pair<int, int> table[] = {
        {14, 8},  {28, 10}, {156, 10}, {29, 0},   {42, 0},   {54, 0},   {56, 0},   {58, 0},
        {69, 0},  {221, 0}, {0, 0},    {1, 0},    {31, 0},   {32, 32},  {44, ','}, {57, '9'},
        {97, 'a'}, {200, 200}, {255, 255},
    };
    // Codes from 32 up come back as the character of the same value (44 is ',', 57 is '9'), except
    // 42, 54, 56, 58, 69 and 221, which give 0; below 32 only 14 (8) and 28 (10) give a character.
    for (auto [code, ch] : table) EXPECT_EQ(Gp2xInput::KeyCodeToChar(code), ch) << code;
}

}  // namespace
