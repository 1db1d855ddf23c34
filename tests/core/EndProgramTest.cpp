// The end of the program inside the test process: only as death tests, and
// never after an engine start-up.
#include <gtest/gtest.h>

#include <vector>

#include "core/ExitWriteBack.h"
#include "core/RuntimeError.h"
#include "core/StringValue.h"
#include "support/DeathTestChild.h"

namespace {

TEST(EndProgramDeathTest, EveryEndHasStatusZero) {
    using testsupport::EndChildBeforeTheParentsExitHandlers;
    // Each child runs the test-support helper first, then ends normally, through a runtime error,
    // or through a failed ExecuteProgram, and the test expects exit status 0 in every case.
    EXPECT_EXIT((EndChildBeforeTheParentsExitHandlers(), EndNormally()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT((EndChildBeforeTheParentsExitHandlers(), RaiseRuntimeError(kErrorIndex)), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT((EndChildBeforeTheParentsExitHandlers(), RaiseRuntimeError(kErrorNoData)),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT((EndChildBeforeTheParentsExitHandlers(), ExecuteProgram(StringValue("/nonexistent/program"))),
                ::testing::ExitedWithCode(0), "");
}

struct ProgramEnded {};

TEST(EndProgramHook, ARuntimeErrorRunsTheHookInsteadOfTheEnd) {
    // The hook throws, so control comes back to the test instead of the process ending.
    SetEndProgramHook([] { throw ProgramEnded{}; });
    bool ended = false;
    try {
        RaiseRuntimeError(kErrorNoData);
    } catch (const ProgramEnded&) {
        ended = true;
    }
    // The hook is cleared before the expectations so that a failure cannot leave it set for later
    // tests.
    SetEndProgramHook(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(g_runtimeError.errorCode, kErrorNoData);
    // The recorded error is reset so that later tests start without it.
    g_runtimeError.errorCode = 0;
}

std::vector<int> g_calls;
void First() { g_calls.push_back(1); }
void Second() { g_calls.push_back(2); }

TEST(ExitWriteBack, RunsEachRegisteredFunctionOnceInOrder) {
    g_calls.clear();
    EXPECT_TRUE(RegisterWriteBack(First));
    EXPECT_TRUE(RegisterWriteBack(Second));
    // Registering First a second time still returns true, but it runs only once.
    EXPECT_TRUE(RegisterWriteBack(First));
    // A null function is refused.
    EXPECT_FALSE(RegisterWriteBack(nullptr));
    RunWriteBacks();
    EXPECT_EQ(g_calls, (std::vector<int>{1, 2}));
    // Running the write-backs does not unregister them; a second run calls both again in the same
    // order.
    RunWriteBacks();
    EXPECT_EQ(g_calls, (std::vector<int>{1, 2, 1, 2}));
}

}  // namespace
