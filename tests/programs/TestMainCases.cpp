// A test program with the test programs' own main (support/TestMain.cpp)
// whose tests fail or end the process with exit(), for the tests of that
// main's exit status (tests/tools/TestMainTest.cpp). A filter picks the
// cases; they run in the order written here.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The status that ctest takes for "every test skipped itself".
constexpr int kAllSkippedStatus = 77;

TEST(Case, Fails) { ADD_FAILURE() << "a failure before the exit"; }

// The child of a death test ends the process as it likes.
TEST(Case, ExitsInADeathTestsChild) {
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(kAllSkippedStatus), testing::ExitedWithCode(kAllSkippedStatus), "");
}

TEST(Case, ExitsWithStatus0) { std::exit(0); }

TEST(Case, ExitsWithTheAllSkippedStatus) { std::exit(kAllSkippedStatus); }

}  // namespace
