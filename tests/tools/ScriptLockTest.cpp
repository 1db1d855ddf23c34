// The lock that the build, run and demo scripts take on a shared folder
// (scripts/lock.sh): a second run waits for the first, says so in one line,
// and goes on once the first lets go; shared holders do not wait for each
// other.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

using testsupport::RunProcess;
using testsupport::TempDir;

// A first holder takes the lock and keeps it until it is told to let go;
// a second one then takes it. The second's standard error, then whether it
// got the lock beside the first or after it.
const char kTwoHolders[] = R"(set -eu
source "$1"; dir="$2"
( take_lock 9 "$dir" "first waits" "$3"; : > "$dir/held"
  until [ -e "$dir/release" ]; do sleep 0.01; done ) &
holder=$!
until [ -e "$dir/held" ]; do sleep 0.01; done
( take_lock 9 "$dir" "second waits for the first" "$4"
  if [ -e "$dir/release" ]; then echo "after the first" > "$dir/second.out"
  else echo "beside the first" > "$dir/second.out"; fi ) 2> "$dir/second.err" &
second=$!
until [ -s "$dir/second.err" ] || ! kill -0 "$second" 2> /dev/null; do sleep 0.01; done
: > "$dir/release"
wait "$second"; wait "$holder"
cat "$dir/second.err" "$dir/second.out"
)";

TEST(ScriptLock, ASecondHolderWaitsAndSaysSoUnlessBothShare) {
    struct Case {
        const char* first;
        const char* second;
        const char* output;
    };
    const Case cases[] = {
        {"-x", "-x", "second waits for the first\nafter the first\n"},
        {"-s", "-x", "second waits for the first\nafter the first\n"},
        {"-x", "-s", "second waits for the first\nafter the first\n"},
        {"-s", "-s", "beside the first\n"},
    };
    const std::string lock = std::string(GP2X_TEST_SOURCE_DIR) + "/scripts/lock.sh";
    for (const Case& c : cases) {
        TempDir dir;
        auto run = RunProcess("/bin/bash", {"-c", kTwoHolders, "two-holders", lock, dir.Path(), c.first, c.second});
        EXPECT_EQ(run.status, 0) << c.first << " " << c.second << "\n" << run.output;
        EXPECT_EQ(run.output, c.output) << c.first << " then " << c.second;
    }
}

}  // namespace
