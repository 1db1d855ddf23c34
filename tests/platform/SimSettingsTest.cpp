// The board's settings from the environment: a value that cannot be used is
// named in one line on standard error, with what is used instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/pc/SimSettings.h"
#include "support/TestSupport.h"

namespace {

using platform::SimSettings;

// Joins the numbers with a comma between each pair and none at the ends, so {5, 9} gives "5,9" and
// an empty list gives "", the same form the capture cases expect.
std::string Join(const std::vector<long>& numbers) {
    std::string text;
    for (long n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

// One environment value to try: the line a reload of the settings must write for it, and the field
// it must leave in use.
struct SettingCase {
    const char* variable;
    std::string value;
    std::string message;  // the line on standard error; empty for none
    // Turns the one field a case checks into text, so settings of different types are all compared
    // as strings in `used`.
    std::function<std::string(const SimSettings&)> setting;
    std::string used;
};

TEST(SimSettings, AValueThatCannotBeUsedIsNamedWithWhatIsUsedInstead) {
    // The folder holds one plain file, used both as a readable input script and as a path that is
    // not a folder.
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("script.txt"), "frame 1: buttons A\n");
    auto scale = [](const SimSettings& s) { return std::to_string(s.scale); };
    auto frames = [](const SimSettings& s) { return std::to_string(s.exitAfterFrames); };
    // A positive captureEvery shows as "every:N" and anything else as the frame list, so a
    // fallback to all must read back as "every:1".
    auto capture = [](const SimSettings& s) {
        return s.captureEvery > 0 ? "every:" + std::to_string(s.captureEvery) : Join(s.captureList);
    };
    auto captureDir = [](const SimSettings& s) { return s.captureDir; };
    auto input = [](const SimSettings& s) { return s.inputScript; };
    auto root = [](const SimSettings& s) { return s.root; };
    auto video = [](const SimSettings& s) {
        return std::string(s.video == SimSettings::Video::Window ? "window" : "headless");
    };
    auto clock = [](const SimSettings& s) { return std::string(s.virtualClock ? "virtual" : "real"); };
    auto battery = [](const SimSettings& s) { return std::to_string(s.batteryRaw); };
    auto batteryState = [](const SimSettings& s) { return std::to_string(s.batteryState); };
    // Beside the rejected values sit accepted ones with an empty message, such as scale 8 after 0
    // and 3x; "frames" does not exist in the folder before its reload.
    const SettingCase cases[] = {
        {"GP2X_SIM_SCALE", "abc", "GP2X_SIM_SCALE=\"abc\": not a whole number from 1 to 8; using 2", scale, "2"},
        {"GP2X_SIM_SCALE", "0", "GP2X_SIM_SCALE=\"0\": not a whole number from 1 to 8; using 2", scale, "2"},
        {"GP2X_SIM_SCALE", "3x", "GP2X_SIM_SCALE=\"3x\": not a whole number from 1 to 8; using 2", scale, "2"},
        {"GP2X_SIM_SCALE", "8", "", scale, "8"},
        {"GP2X_SIM_FRAMES", "-1",
         "GP2X_SIM_FRAMES=\"-1\": not a frame count (0 or more); using no limit (the program runs until it is quit)",
         frames, "-1"},
        {"GP2X_SIM_FRAMES", "abc",
         "GP2X_SIM_FRAMES=\"abc\": not a frame count (0 or more); using no limit (the program runs until it is quit)",
         frames, "-1"},
        {"GP2X_SIM_FRAMES", "0", "", frames, "0"},
        {"GP2X_SIM_CAPTURE_FRAMES", "every:0",
         "GP2X_SIM_CAPTURE_FRAMES=\"every:0\": not every:N with N from 1 on; using all", capture, "every:1"},
        {"GP2X_SIM_CAPTURE_FRAMES", "every:3", "", capture, "every:3"},
        {"GP2X_SIM_CAPTURE_FRAMES", "5,x,-2,,9",
         "GP2X_SIM_CAPTURE_FRAMES=\"5,x,-2,,9\": not frame numbers: x,-2; using 5,9", capture, "5,9"},
        {"GP2X_SIM_CAPTURE_FRAMES", "often",
         "GP2X_SIM_CAPTURE_FRAMES=\"often\": not all, every:N or a list of frame numbers; using all", capture,
         "every:1"},
        {"GP2X_SIM_CAPTURE", dir.File("script.txt"),
         "GP2X_SIM_CAPTURE=\"" + dir.File("script.txt") + "\": not a folder; using no capture folder: nothing is captured",
         captureDir, ""},
        {"GP2X_SIM_CAPTURE", dir.File("script.txt/frames"),
         "GP2X_SIM_CAPTURE=\"" + dir.File("script.txt/frames") +
             "\": cannot be made (Not a directory); using no capture folder: nothing is captured",
         captureDir, ""},
        {"GP2X_SIM_CAPTURE", dir.File("frames"), "", captureDir, dir.File("frames")},
        {"GP2X_SIM_INPUT", dir.Path(),
         "GP2X_SIM_INPUT=\"" + dir.Path() + "\": a folder, not a file; using no input script", input, ""},
        {"GP2X_SIM_INPUT", dir.File("none.txt"),
         "GP2X_SIM_INPUT=\"" + dir.File("none.txt") +
             "\": cannot be read (No such file or directory); using no input script",
         input, ""},
        {"GP2X_SIM_INPUT", dir.File("script.txt"), "", input, dir.File("script.txt")},
        {"GP2X_SIM_ROOT", dir.File("script.txt"),
         "GP2X_SIM_ROOT=\"" + dir.File("script.txt") +
             "\": not a folder; using none: the board has no files of its own",
         root, ""},
        {"GP2X_SIM_VIDEO", "tv", "GP2X_SIM_VIDEO=\"tv\": not window or headless; using headless (DISPLAY is not set)",
         video, "headless"},
        {"GP2X_SIM_CLOCK", "fast", "GP2X_SIM_CLOCK=\"fast\": not real or virtual; using real", clock, "real"},
        {"GP2X_SIM_BATTERY", "70000",
         "GP2X_SIM_BATTERY=\"70000\": not a level from 0 to 65535 or none; using 746", battery, "746"},
        {"GP2X_SIM_BATTERY", "none", "", battery, "-1"},
        {"GP2X_SIM_BATTERY_STATE", "full",
         "GP2X_SIM_BATTERY_STATE=\"full\": not a state from 0 (full) to 3 (empty); using none (no /dev/mmsp2adc)",
         batteryState, "-1"},
        {"GP2X_SIM_BATTERY_STATE", "4",
         "GP2X_SIM_BATTERY_STATE=\"4\": not a state from 0 (full) to 3 (empty); using none (no /dev/mmsp2adc)",
         batteryState, "-1"},
        {"GP2X_SIM_BATTERY_STATE", "65535",
         "GP2X_SIM_BATTERY_STATE=\"65535\": not a state from 0 (full) to 3 (empty); using none (no /dev/mmsp2adc)",
         batteryState, "-1"},
        {"GP2X_SIM_BATTERY_STATE", "3", "", batteryState, "3"},
    };
    // DISPLAY is removed so the video fallback names headless with "DISPLAY is not set" whatever
    // the machine's own environment holds.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    // Reading here, outside any capture, keeps whatever the first reading prints out of the first
    // case's expected output.
    platform::GetSimSettings();  // the first reading, before the cases
    for (const SettingCase& c : cases) {
        // Many cases share a variable, so each failure is labelled with the variable and value
        // that caused it.
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        const char* old = std::getenv(c.variable);
        // The old value is copied before setenv, which may overwrite the text getenv pointed to;
        // `old` is only used as a flag after this.
        const std::string saved = old ? old : "";
        setenv(c.variable, c.value.c_str(), 1);
        ::testing::internal::CaptureStderr();
        // Only the lines this reload writes fall between starting and ending the capture.
        platform::ReloadSimSettings();
        const std::string messages = ::testing::internal::GetCapturedStderr();
        // The whole capture must equal the one line, so a second line about any other setting also
        // fails the case.
        EXPECT_EQ(messages, c.message.empty() ? "" : c.message + "\n");
        EXPECT_EQ(c.setting(platform::GetSimSettings()), c.used);
        // Each variable goes back to its earlier value, or away, so no rejected value is still set
        // when the next case reloads.
        if (old) setenv(c.variable, saved.c_str(), 1);
        else unsetenv(c.variable);
    }
    // DISPLAY is restored and the settings read once more, so later tests in the same process see
    // the original environment.
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    platform::ReloadSimSettings();
}

}  // namespace
