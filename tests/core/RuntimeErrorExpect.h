// Death-test helper for commands that end the program with a runtime error:
// the child reports the recorded error code on standard error as it exits.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/RuntimeError.h"
#include "support/DeathTestChild.h"

inline void ReportRuntimeErrorAtExit() {
    std::atexit([] {
        std::fprintf(stderr, "[runtime error %g]\n", g_runtimeError.errorCode);
        std::fflush(stderr);
    });
}

// The statement must end the program (exit status 0) with the given code.
// The child runs none of the test program's exit handlers and destructors.
#define EXPECT_RUNTIME_ERROR(statement, code)                                        \
    EXPECT_EXIT(                                                                     \
        {                                                                            \
            testsupport::EndChildBeforeTheParentsExitHandlers();                     \
            ReportRuntimeErrorAtExit();                                              \
            statement;                                                               \
        },                                                                           \
        ::testing::ExitedWithCode(0), "\\[runtime error " #code "\\]")
