// Stand-in button and touchscreen devices that hand the input object exactly
// the words and samples a test wants, and count the reads.
#pragma once

#include <cstdint>
#include <deque>

namespace fakedev {

struct Sample {
    uint16_t pressure;
    uint16_t x;
    uint16_t y;
    bool fail = false;  // this read fails
};

struct State {
    uint32_t word = 0;
    int wordBytes = 4;          // bytes each button read delivers
    int buttonReads = 0;
    std::deque<Sample> samples;  // touch reads take from the front; empty: fail
    int touchReads = 0;
};

// The state the fake devices serve.
State& Fake();

// Registers the fakes at the button and touchscreen paths (either may be
// left out: absent), and puts the board's own devices back.
void InstallFakes(bool buttons, bool touchscreen);
void RestoreBoardDevices();

}  // namespace fakedev
