// The input commands over the board's own devices: a screen object for the
// pointer's clamping, an opened input object, the virtual clock, and the
// board's input script to hold buttons and the stylus.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace inputtest {

// Replaces the board's input script by text (events at frame 0 apply at
// once, since no frame is presented here), after letting go of everything
// and dropping the presses and touches of the earlier script.
void Script(const std::string& text);
// The board shows a frame.
void NextFrame();
// Holds exactly the named buttons ("A,B", "" for none).
void Hold(const std::string& buttons);

// Lets the touch cache of an earlier pointer query run out.
void ExpireTouchCache();

class InputCommandsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace inputtest
