// The main of every test program. Its exit status is GoogleTest's (0 when
// no test failed), but kAllSkipped when tests ran, none failed and every one
// of them skipped itself, so that ctest counts that run as skipped, not as
// passed.
#include <gtest/gtest.h>

// Named, so that its names stay apart from other files' in a unity build.
namespace testmain {

// ctest's SKIP_RETURN_CODE of the test programs (tests/cmake/SuiteTests.cmake,
// tests/CMakeLists.txt).
constexpr int kAllSkipped = 77;

}  // namespace testmain

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (failed == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return testmain::kAllSkipped;
    return failed;
}
