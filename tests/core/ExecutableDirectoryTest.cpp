/*
 * Checks how the executable's directory is found and logged. CutAtLastSeparator trims a path to
 * its directory. FindExecutableDirectoryFromLink reads a link; when that fails, it falls back to
 * the variable "_" made absolute, and when that also fails, to ".". Each step prints a line to
 * stdout, which the tests capture and compare. ChangeDirectoryLogged prints whether chdir
 * succeeded.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/ExecutableDirectory.h"
#include "support/TestSupport.h"

namespace {

using testsupport::Lines;

struct CutCase {
    const char* path;
    const char* directory;
};

TEST(ExecutableDirectory, CutsAtTheLastSeparatorAfterTheFirstCharacter) {
    // A cut happens only at a separator after index 0, so "prog" and "/prog" stay whole, "./"
    // becomes "." and a trailing separator is simply removed.
    const CutCase cases[] = {
        {"/mnt/sd/app/run.gpe", "/mnt/sd/app"},
        {"./", "."},
        {"prog", "prog"},
        {"/prog", "/prog"},        // the first character is never a cut
        {"a\\b\\c.gpe", "a\\b"},   // backslashes count
        {"a/b\\c", "a/b"},         // whichever comes last
        {"/a/b/", "/a/b"},
        {"", ""},
    };
    for (const CutCase& c : cases) {
        std::string text = c.path;
        // The function trims its argument in place, so it gets a writable, null-terminated copy.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        CutAtLastSeparator(buffer.data());
        EXPECT_STREQ(buffer.data(), c.directory) << c.path;
    }
}

class ExecutableDirectoryFallback : public ::testing::Test {
protected:
    // "_" is saved here and restored in TearDown because these tests overwrite or unset it.
    void SetUp() override {
        const char* old = std::getenv("_");
        hadUnderscore_ = old != nullptr;
        if (old) oldUnderscore_ = old;
    }
    void TearDown() override {
        if (hadUnderscore_) setenv("_", oldUnderscore_.c_str(), 1);
        else unsetenv("_");
    }
    // The lines printed and the result for a link that does not exist.
    std::pair<std::vector<std::string>, std::string> RunWithMissingLink() {
        ::testing::internal::CaptureStdout();
        // The link does not exist, so the function must take its fallbacks.
        StringValue dir = FindExecutableDirectoryFromLink("/nonexistent/link/exe");
        return {Lines(::testing::internal::GetCapturedStdout()), dir.CStr()};
    }

    bool hadUnderscore_ = false;
    std::string oldUnderscore_;
};

TEST_F(ExecutableDirectoryFallback, TakesTheEnvironmentVariableMadeAbsolute) {
    testsupport::TempDir temp;
    // The expected directory is the canonical path of the temp directory, the form in which the
    // absolute path is printed.
    char* canonical = realpath(temp.Path().c_str(), nullptr);
    ASSERT_NE(canonical, nullptr);
    std::string real = canonical;
    std::free(canonical);
    testsupport::WriteFile(temp.File("prog"), "x");
    char* old = getcwd(nullptr, 0);
    // Working from the temp directory makes "./prog" name the file just written; the old directory
    // is restored before the expectations.
    ASSERT_EQ(chdir(temp.Path().c_str()), 0);
    setenv("_", "./prog", 1);
    auto [lines, dir] = RunWithMissingLink();
    ASSERT_EQ(chdir(old), 0);
    std::free(old);
    EXPECT_EQ(lines, (std::vector<std::string>{"read link", "exepath via /proc/ failed",
                                               "getenv(\"_\") returns: " + real + "/prog"}));
    EXPECT_EQ(dir, real);
}

TEST_F(ExecutableDirectoryFallback, WithoutTheVariableUsesTheCurrentDirectory) {
    // Unset, empty and naming a missing file: in all three the variable is rejected and the result
    // is ".".
    for (const char* value : {static_cast<const char*>(nullptr), "", "/nonexistent/prog"}) {
        if (value) setenv("_", value, 1);
        else unsetenv("_");
        auto [lines, dir] = RunWithMissingLink();
        EXPECT_EQ(lines, (std::vector<std::string>{"read link", "exepath via /proc/ failed", "exepath totally failed"}))
            << (value ? value : "(unset)");
        EXPECT_EQ(dir, ".");
    }
}

TEST(ExecutableDirectory, ReadsALinkToALongPathWhole) {
    // A link target of PATH_MAX - 1 characters still fits the buffer.
    testsupport::TempDir temp;
    std::string target = "/x";
    while (target.size() + 3 < PATH_MAX - 1) target += "/yy";
    target.resize(PATH_MAX - 1, 'z');
    std::string link = temp.File("exe");
    // symlink does not need the target to exist, so the long path only has to be readable as link
    // text.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ::testing::internal::CaptureStdout();
    StringValue dir = FindExecutableDirectoryFromLink(link.c_str());
    std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStdout());
    // Reading from an explicit link prints no "get pid" line, unlike the search of the own
    // executable.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "exepath via /proc/ = " + target);
    EXPECT_EQ(std::string(dir.CStr()), target.substr(0, target.rfind('/')));
}

TEST(ExecutableDirectory, OwnExecutableFromProc) {
    ::testing::internal::CaptureStdout();
    StringValue dir = FindExecutableDirectory();
    std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStdout());
    // The own executable's resolved path is the expected text of the third line.
    char* self = realpath("/proc/self/exe", nullptr);
    ASSERT_NE(self, nullptr);
    std::string exe = self;
    std::free(self);
    EXPECT_EQ(lines, (std::vector<std::string>{"get pid", "read link", "exepath via /proc/ = " + exe}));
    EXPECT_EQ(std::string(dir.CStr()), exe.substr(0, exe.rfind('/')));
}

TEST(ExecutableDirectory, ChangeDirectoryLineSaysOneOrZero) {
    testsupport::TempDir temp;
    char* old = getcwd(nullptr, 0);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(ChangeDirectoryLogged(temp.Path().c_str()));
    EXPECT_FALSE(ChangeDirectoryLogged("/nonexistent/dir"));
    std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStdout());
    // The logged result is 1 for a change that worked and 0 for one that failed.
    EXPECT_EQ(lines, (std::vector<std::string>{"chdir(\"" + temp.Path() + "\") = 1", "chdir(\"/nonexistent/dir\") = 0"}));
    // The original working directory is restored because the first call moved into the temp
    // directory.
    ASSERT_EQ(chdir(old), 0);
    std::free(old);
}

}  // namespace
