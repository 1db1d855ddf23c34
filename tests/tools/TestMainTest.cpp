// The exit status of the test programs' main (support/TestMain.cpp), seen
// through a program of cases built with it (programs/TestMainCases.cpp):
// a run that ended before its tests had all run, whatever status its exit()
// gave, or that ran no test, fails and says why, while a death test's child
// still ends with its own status.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

// Named, so that its helpers stay apart from other files' in a unity build.
namespace testmaintest {
namespace {

// The status of a run that failed.
constexpr int kFailed = 1;

struct StatusCase {
    const char* what;
    std::vector<std::string> args;
    const char* says;  // a part of the output
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.what; }

class TestMainStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(TestMainStatus, FailsARunThatDidNotRunItsTestsToTheEnd) {
    const StatusCase& c = GetParam();
    // Unsharded, whatever shards the test run gives this program.
    const testsupport::ProcessResult run = testsupport::RunProcess(
        GP2X_TEST_MAIN_CASES_PATH, c.args, {{"GTEST_TOTAL_SHARDS", "1"}, {"GTEST_SHARD_INDEX", "0"}});
    EXPECT_EQ(run.status, kFailed) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestMainStatus,
    ::testing::Values(
        StatusCase{"ExitWithStatus0AfterAFailure",
                   {"--gtest_filter=Case.Fails:Case.ExitsWithStatus0"},
                   "[  FAILED  ] the test program ended in Case.ExitsWithStatus0, with exit status 0, before its "
                   "tests had all run"},
        StatusCase{"ExitWithTheAllSkippedStatusAfterAFailure",
                   {"--gtest_filter=Case.Fails:Case.ExitsWithTheAllSkippedStatus"},
                   "[  FAILED  ] the test program ended in Case.ExitsWithTheAllSkippedStatus, with exit status 77, "
                   "before its tests had all run"},
        StatusCase{"AFilterThatMatchesNoTest",
                   {"--gtest_filter=NoSuchSuite.*"},
                   "[  FAILED  ] no test ran (--gtest_filter=NoSuchSuite.*)"},
        // The death test passes: its child's exit(0) and exit(77) were its
        // own; the exit after it is the program's.
        StatusCase{"ExitInADeathTestsChildThenInATest",
                   {"--gtest_filter=Case.ExitsInADeathTestsChild:Case.ExitsWithStatus0"},
                   "[       OK ] Case.ExitsInADeathTestsChild"},
        StatusCase{"ExitInARestartedDeathTestsChildThenInATest",
                   {"--gtest_death_test_style=threadsafe",
                    "--gtest_filter=Case.ExitsInADeathTestsChild:Case.ExitsWithStatus0"},
                   "[       OK ] Case.ExitsInADeathTestsChild"}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace testmaintest
