// The test run's report (scripts/test.sh with scripts/run-ctest.sh): each
// stage's last line counts its ctest tests, the run's last line adds them
// up, and a ctest test that ctest ran again (the ARM stage's retry) counts
// as passed after a retry, not as passed, with each of its skips named once.
// The run is test.sh itself on a copy of the scripts, with stages that run
// real ctest on tests of their own in place of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/TestSupport.h"

// Named, so that its helpers stay apart from other files' in a unity build.
namespace testrunreporttest {
namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// A stage of its own for each of the run's stages: install-deps.sh does
// nothing, and test-STAGE.sh runs the ctest tests of the folder STAGE as
// the stages do, ARM's retry included.
const char kFakeStages[] = R"(set -eu
mkdir "$2/scripts" "$2/x86" "$2/tsan" "$2/arm"
cp "$1"/scripts/*.sh "$2/scripts/"
: > "$2/scripts/install-deps.sh"
for stage in x86 tsan arm; do
  printf 'exec bash "$(dirname "$0")/run-ctest.sh" %s "$(dirname "$0")/../%s" --repeat until-pass:2\n' \
    "$stage" "$stage" > "$2/scripts/test-$stage.sh"
done
)";

// The ARM stage's tests, in the shape of its test programs' halves.
const char kArmTests[] = R"(add_test(net_tests_0 /bin/sh net_tests_0.sh)
add_test(net_tests_1 /bin/sh net_tests_1.sh)
add_test(tools_tests_0 /bin/sh -c "exit 1")
add_test(tools_tests_1 /bin/sh -c "exit 77")
set_tests_properties(net_tests_0 net_tests_1 tools_tests_0 tools_tests_1 PROPERTIES SKIP_RETURN_CODE 77)
)";
// A half that passes with a skip.
const char kPassesWithASkip[] = R"(printf '%s\n' 'NetTest.cpp:12: Skipped' 'no network here' \
  '[  SKIPPED ] Net.NeedsANetwork (0 ms)'
)";
// A half that skips a test, fails, and passes with the same skip when run
// again.
const char kPassesOnItsRetry[] = R"(printf '%s\n' 'NetTest.cpp:30: Skipped' 'no peer' '[  SKIPPED ] Net.NeedsAPeer (0 ms)'
[ -e ran-once ] && exit 0
: > ran-once
exit 1
)";

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(TestRunReport, CountsATestThatPassedOnlyWhenRunAgainApartAndNamesItsSkipsOnce) {
    TempDir checkout;
    const auto fake = testsupport::RunProcess("/bin/bash", {"-c", kFakeStages, "fake-stages", GP2X_TEST_SOURCE_DIR,
                                                            checkout.Path()});
    ASSERT_EQ(fake.status, 0) << fake.output;
    for (const char* stage : {"x86", "tsan"})
        WriteFile(checkout.File(stage) + "/CTestTestfile.cmake", "add_test(passes /bin/true)\n");
    WriteFile(checkout.File("arm/CTestTestfile.cmake"), kArmTests);
    WriteFile(checkout.File("arm/net_tests_0.sh"), kPassesWithASkip);
    WriteFile(checkout.File("arm/net_tests_1.sh"), kPassesOnItsRetry);

    const auto run = testsupport::RunProcess("/bin/bash", {checkout.File("scripts/test.sh")},
                                             {{"TMPDIR", checkout.Path()}});
    EXPECT_EQ(run.status, 1) << run.output;
    const auto lines = testsupport::Lines(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(run.output.find("\n=== arm: tests 1 passed, 1 passed after a retry, 1 failed, 1 skipped "
                              "(run again: net_tests_1 tools_tests_0)\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Occurrences(run.output, "\n=== skipped: Net.NeedsAPeer: no peer\n"), 1u) << run.output;
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind("=== all stages: tests 4 passed, 1 passed after a retry, 1 failed, 1 skipped; "
                         "stages 3 passed, 1 failed; ",
                         0),
              0u)
        << last;
    const std::string reasons = "; GoogleTest tests skipped: 1 for \"no peer\", 1 for \"no network here\"";
    EXPECT_EQ(last.substr(last.size() - std::min(last.size(), reasons.size())), reasons) << last;
}

}  // namespace
}  // namespace testrunreporttest
