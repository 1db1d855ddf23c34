// The board's input script: the input is a script, parsed as the board
// parses the file of GP2X_SIM_INPUT, and played on a board of its own: the
// buttons and the stylus are read at every frame the script names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/pc/InputBoard.h"
#include "platform/pc/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    std::vector<std::string> errors;
    platform::InputScript script =
        platform::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), &errors);
    const auto& events = script.events;
    if (!std::is_sorted(events.begin(), events.end(),
                        [](const auto& a, const auto& b) { return a.frame < b.frame; }))
        fuzzsupport::Fail("the script's events are not in frame order");
    std::vector<long> frames;
    for (const auto& event : events) {
        if (event.frame < 0) fuzzsupport::Fail("an event before frame 0");
        frames.push_back(event.frame);
        frames.push_back(event.frame + 1);
    }
    platform::InputBoard board;
    board.SetScript(std::move(script));
    for (long frame : frames) {
        board.ReadButtonWord(frame);
        const platform::StylusReading stylus = board.ReadStylus(frame);
        (void)stylus;
    }
    return 0;
}
