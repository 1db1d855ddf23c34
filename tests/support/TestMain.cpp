// The main of every test program. Its exit status is GoogleTest's (0 when
// no test failed), except that:
// - kAllSkipped when tests ran, none failed and every one of them skipped
//   itself, so that ctest counts that run as skipped, not as passed;
// - kFailed when the filter (and the shard) left no test to run, saying
//   that no test ran;
// - kFailed when the process ends before its tests have all ended, whatever
//   status the exit() gave (the runtime's own end calls exit(0) in-process),
//   with a line that names the test that was running. A death test's child
//   and any other process a test forks end with their own status.
// Listing the tests (--gtest_list_tests) and --help end with 0.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Named, so that its names stay apart from other files' in a unity build.
namespace testmain {

// ctest's SKIP_RETURN_CODE of the test programs (tests/cmake/SuiteTests.cmake,
// tests/CMakeLists.txt).
constexpr int kAllSkipped = 77;
constexpr int kFailed = 1;

// The process that runs the tests while they run; 0 before and after.
pid_t g_testsRunIn = 0;

// Whether GoogleTest went on to run tests (not to list them, nor to print
// its help).
bool g_testsStarted = false;

class TestsStarted : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { g_testsStarted = true; }
};

// Where the tests were when the process ended.
std::string WhereTheTestsWere() {
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (const testing::TestInfo* test = run.current_test_info())
        return std::string("in ") + test->test_suite_name() + "." + test->name();
    if (const testing::TestSuite* suite = run.current_test_suite())
        return std::string("in the set-up or tear-down of ") + suite->name();
    return "outside any test";
}

// Registered as an exit handler before the tests start: the handlers the
// tests registered have run when it runs, and it leaves out those registered
// before (static destructors, GoogleTest's own), which would free what the
// test that called exit may still be using.
void EndedBeforeTheTests(int status, void*) {
    if (g_testsRunIn != getpid()) return;
    std::printf("[  FAILED  ] the test program ended %s, with exit status %d, before its tests had all run\n",
                WhereTheTestsWere().c_str(), status);
    std::fflush(nullptr);
    _exit(kFailed);
}

// ", shard I of N" when the tests are sharded, else "".
std::string ShardNamed() {
    const char* index = std::getenv("GTEST_SHARD_INDEX");
    const char* total = std::getenv("GTEST_TOTAL_SHARDS");
    if (index == nullptr || total == nullptr || std::string(total) == "1") return "";
    return std::string(", shard ") + index + " of " + total;
}

}  // namespace testmain

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest& run = *testing::UnitTest::GetInstance();
    run.listeners().Append(new testmain::TestsStarted);
    // A death test's child that starts the program afresh (the "threadsafe"
    // style) runs this main too; how it exits is its result.
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        testmain::g_testsRunIn = getpid();
        on_exit(testmain::EndedBeforeTheTests, nullptr);
    }
    const int failed = RUN_ALL_TESTS();
    testmain::g_testsRunIn = 0;
    if (testmain::g_testsStarted && run.test_to_run_count() == 0) {
        std::printf("[  FAILED  ] no test ran (--gtest_filter=%s%s)\n", GTEST_FLAG_GET(filter).c_str(),
                    testmain::ShardNamed().c_str());
        return testmain::kFailed;
    }
    if (failed == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return testmain::kAllSkipped;
    return failed;
}
