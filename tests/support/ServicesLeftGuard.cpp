// A check around every test of a test program: the process-wide service
// objects and the display are as the test found them. A test that leaves one
// behind passes on its own, and the test after it, in another order, finds
// an object it did not make (or a display whose upper memory the next test
// closes under it).
#include <gtest/gtest.h>

#include <array>

#include "core/Services.h"
#include "gfx2d/Gp2xScreen.h"

namespace {

class ServicesLeftGuard : public ::testing::EmptyTestEventListener {
    static constexpr const char* kNames[] = {"g_screen",      "g_input",   "g_soundDevice",   "g_soundSlots",
                                             "g_netSession",  "g_scene3d", "g_musicResolver", "g_generalResolver",
                                             "the display"};
    using State = std::array<const void*, std::size(kNames)>;

    static State Now() {
        return {g_screen,       g_input,   g_soundDevice,   g_soundSlots,
                g_netSession,   g_scene3d, g_musicResolver, g_generalResolver,
                g_gp2xScreen.IsOpen() ? &g_gp2xScreen : nullptr};
    }

    void OnTestStart(const ::testing::TestInfo&) override { found_ = Now(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const State left = Now();
        for (size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(left[i], found_[i]) << "the test left " << kNames[i] << (found_[i] ? " changed" : " set");
        }
    }

    State found_{};
};

// Appended before the test program's main starts the tests.
const bool g_servicesLeftGuardAppended = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServicesLeftGuard);
    return true;
}();

}  // namespace
