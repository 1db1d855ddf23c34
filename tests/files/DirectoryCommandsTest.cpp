/*
 * Tests the directory commands on real files in the temporary working directory that InTempDir
 * provides: wildcard listing, changing and reading the working directory, existence, size, removal
 * and copying. Lookups for existence, size and copying find names without regard to case, so
 * score.dat finds Score.DAT, and a copy onto a name in another case rewrites the file already
 * there. Removal takes only the exact name. ListDirectory is tested only when StringArray.h is
 * present, and it packs the folder count and the file count into one number.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/StringValue.h"
#include "files/DirectoryCommands.h"
#include "files/FilesTestSupport.h"

namespace {

using filestest::CaptureLog;
using testsupport::ReadFile;
using testsupport::WriteFile;

class DirectoryCommandsTest : public filestest::InTempDir {};

// Copies a GrowList's texts into strings so a whole list can be compared in one check.
std::vector<std::string> Texts(const GrowList<StringValue>& list) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < list.count; ++i) v.push_back(list[i].CStr());
    return v;
}

// Folders, . and .. included, are listed whatever the pattern. Files must match the whole pattern
// without regard to case, so c.png.bak is left out.
TEST_F(DirectoryCommandsTest, ListingTakesEveryFolderAndTheMatchingFiles) {
    std::filesystem::create_directory("gfx");
    WriteFile("a.PNG", "x");
    WriteFile("b.txt", "x");
    WriteFile("c.png.bak", "x");
    GrowList<StringValue> directories, files;
    CollectDirectoryListing("*.png", directories, files);
    std::vector<std::string> d = Texts(directories);
    std::sort(d.begin(), d.end());  // listing order is the file system's
    EXPECT_EQ(d, (std::vector<std::string>{".", "..", "gfx"}));
    EXPECT_EQ(Texts(files), std::vector<std::string>{"a.PNG"});
}

// The pattern must cover the whole name. ? takes any one character except a dot, * takes any run
// including an empty one, and [ is an ordinary character. a*bc matches abcbc only if the star can
// stretch over the first bc.
TEST(MatchWildcardTest, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"a?c", "abc", 1},     {"a?c", "aXc", 1},     {"a?c", "a.c", 0},     {"*x*", "x", 1},
        {"*x*", "ax", 1},      {"*x*", "xa", 1},      {"*x*", "abc", 0},     {"*", "anything", 1},
        {"", "a", 0},          {"*.png", "A.PNG", 1}, {"*.png", "a.png.bak", 0}, {"*.PNG", "x.png", 1},
        {"**a", "ba", 1},      {"a*b*c", "aXbYc", 1}, {"a*b*c", "abcb", 0},  {"a*bc", "abcbc", 1},
        {"?", ".", 0},         {"???", "abc", 1},     {"???", "ab", 0},      {"ab", "abc", 0},
        {"abc", "ab", 0},      {"a*", "a", 1},        {"[", "[", 1},         {"*?", "", 0},
        {"é*", "É", 0},  // only A to Z fold
    };
    for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// ChangeDirectory logs its call with the result and returns 1 or 0. GetWorkingDirectory ends the
// path with a slash, the root included.
TEST_F(DirectoryCommandsTest, ChangeAndQueryTheWorkingDirectory) {
    std::filesystem::create_directory("sub");
    std::string expected = std::filesystem::current_path().string() + "/sub/";
    double r = 0;
    std::string log = CaptureLog([&] { r = ChangeDirectory(StringValue("sub")); });
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(log, "chdir(\"sub\") = 1\n");
    EXPECT_STREQ(GetWorkingDirectory().CStr(), expected.c_str());
    log = CaptureLog([&] { r = ChangeDirectory(StringValue("nowhere")); });
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(log, "chdir(\"nowhere\") = 0\n");

    // Deeper than 260 bytes still works.
    std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');
    std::filesystem::create_directories(deep);
    // The deep path is entered with chdir directly, so only the way GetWorkingDirectory handles a
    // long path is under test.
    ASSERT_EQ(chdir(deep.c_str()), 0);
    EXPECT_STREQ(GetWorkingDirectory().CStr(), (expected + deep + "/").c_str());
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_STREQ(GetWorkingDirectory().CStr(), "/");
}

TEST_F(DirectoryCommandsTest, ExistenceAndSizeFindOtherCases) {
    WriteFile("Score.DAT", std::string(1234, 'x'));
    std::filesystem::create_directory("folder");
    CaptureLog([] {
        EXPECT_EQ(FileExists(StringValue("score.dat")), 1.0);
        EXPECT_EQ(FileExists(StringValue("folder")), 1.0);
        EXPECT_EQ(FileExists(StringValue("missing")), 0.0);
        EXPECT_EQ(QueryFileSize(StringValue("SCORE.dat")), 1234.0);
        EXPECT_EQ(QueryFileSize(StringValue("missing")), 0.0);
    });
    // IsDirectory takes the name as given and gives 0 for files and for missing names.
    EXPECT_EQ(IsDirectory("folder"), 1);
    EXPECT_EQ(IsDirectory("Score.DAT"), 0);
    EXPECT_EQ(IsDirectory("missing"), 0);
}

// The lowercase keep.txt leaves Keep.txt in place, while an empty folder is removed.
TEST_F(DirectoryCommandsTest, RemoveTakesTheExactNameOnly) {
    WriteFile("Keep.txt", "x");
    std::filesystem::create_directory("empty");
    RemoveFile(StringValue("keep.txt"));
    RemoveFile(StringValue("empty"));
    EXPECT_TRUE(testsupport::FileExists("Keep.txt"));
    EXPECT_FALSE(testsupport::FileExists("empty"));
    RemoveFile(StringValue("Keep.txt"));
    EXPECT_FALSE(testsupport::FileExists("Keep.txt"));
}

// An empty source gives an empty copy and a missing source creates nothing. A target matched in
// another case is rewritten under its existing name.
TEST_F(DirectoryCommandsTest, CopiesFiles) {
    std::string data = filestest::SampleData(10000);
    WriteFile("Source.bin", data);
    WriteFile("empty.bin", "");
    WriteFile("DEST.bin", "old");
    CaptureLog([] {
        CopyFileContents(StringValue("source.bin"), StringValue("copy.bin"));
        CopyFileContents(StringValue("empty.bin"), StringValue("copy0.bin"));
        CopyFileContents(StringValue("Source.bin"), StringValue("dest.bin"));  // rewrites DEST.bin
        CopyFileContents(StringValue("missing.bin"), StringValue("never.bin"));
    });
    EXPECT_EQ(ReadFile("copy.bin"), data);
    EXPECT_EQ(ReadFile("copy0.bin"), "");
    EXPECT_EQ(ReadFile("DEST.bin"), data);
    EXPECT_FALSE(testsupport::FileExists("dest.bin"));
    EXPECT_FALSE(testsupport::FileExists("never.bin"));
}

// A target that names the source in another case must not be opened for writing, which would
// truncate the source. The log is searched for a write-mode open to show that none happened.
TEST_F(DirectoryCommandsTest, CopyOntoItselfOrFailingLeavesFilesAlone) {
    WriteFile("a.txt", "source text");
    std::string log = CaptureLog([] {
        CopyFileContents(StringValue("a.txt"), StringValue("A.TXT"));
        CopyFileContents(StringValue("A.txt"), StringValue("a.txt"));
    });
    EXPECT_EQ(ReadFile("a.txt"), "source text");
    EXPECT_FALSE(testsupport::FileExists("A.TXT"));
    EXPECT_EQ(log.find("write mode"), std::string::npos);  // nothing was opened for writing

    // A source that cannot be read keeps the destination as it was.
    std::filesystem::create_directory("folder");
    WriteFile("dest.txt", "kept");
    CaptureLog([] { CopyFileContents(StringValue("folder"), StringValue("dest.txt")); });
    EXPECT_EQ(ReadFile("dest.txt"), "kept");
    // Only a.txt, folder and dest.txt remain, so the failed copy created no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 3);
}

// Every backslash becomes a slash, and a doubled one becomes two. An empty value is left alone.
TEST(ConvertBackslashesTest, TurnsEveryBackslash) {
    StringValue s("gfx\\cartes\\\\a.png");
    ConvertBackslashes(s);
    EXPECT_STREQ(s.CStr(), "gfx/cartes//a.png");
    StringValue empty;
    ConvertBackslashes(empty);
    EXPECT_STREQ(empty.CStr(), "");
}

}  // namespace

#if __has_include("core/StringArray.h")
#include "core/StringArray.h"

namespace {

// The result is the folder count times 65536 plus the file count: 3 folders and 1 file give
// 196609. Folders fill the array first and files follow them.
TEST_F(DirectoryCommandsTest, ListDirectoryStoresFoldersThenFiles) {
    std::filesystem::create_directory("gfx");
    WriteFile("a.PNG", "x");
    WriteFile("b.txt", "x");
    StringArray array;
    EXPECT_EQ(ListDirectory(StringValue("*.png"), array), 3 * 65536.0 + 1);
    std::vector<std::string> folders = {array.data[0].CStr(), array.data[1].CStr(), array.data[2].CStr()};
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{".", "..", "gfx"}));
    EXPECT_STREQ(array.data[3].CStr(), "a.PNG");
}

}  // namespace
#endif
