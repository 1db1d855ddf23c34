#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "files/AccessList.h"
#include "files/FileLookup.h"
#include "files/FilesTestSupport.h"

namespace {

using filestest::CaptureLog;
using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::set<std::string> Listing(const std::string& folder = ".") {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

class FileLookupTest : public filestest::InTempDir {};

TEST_F(FileLookupTest, PathThatOpensIsTakenAsGivenWithoutLog) {
    WriteFile("a.png", "x");
    char result[64] = "untouched";
    int found = 0;
    std::string log = CaptureLog([&] { found = GetNoCaseName4Input("a.png", result); });
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(result, "a.png");
    EXPECT_EQ(log, "");
}

struct LookupCase {
    const char* what;
    const char* stored;     // file to create (folders included)
    const char* requested;
    int found;
    const char* result;     // expected result, or null when untouched
    std::vector<std::string> log;
};

class LookupTable : public filestest::InTempDir, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTable, FindsAndLogs) {
    const LookupCase& c = GetParam();
    std::filesystem::path stored(c.stored);
    if (stored.has_parent_path()) std::filesystem::create_directories(stored.parent_path());
    WriteFile(c.stored, "data");
    char result[256] = "untouched";
    int found = -1;
    std::string log = CaptureLog([&] { found = GetNoCaseName4Input(c.requested, result); });
    EXPECT_EQ(found, c.found);
    EXPECT_STREQ(result, c.result ? c.result : "untouched");
    EXPECT_EQ(Lines(log), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTable,
    ::testing::Values(
        LookupCase{"CaseOfTheName", "Data/card.png", "Data/Card.PNG", 1, "Data/card.png",
                   {"fopen(\"Data/Card.PNG\", \"rb\") failed.",
                    "internal error: relative pathname and non-matching case sensitivity",
                    "can open(\"Data/card.png\") luckily"}},
        LookupCase{"FolderPartKept", "data/A.png", "./data/a.png", 1, "./data/A.png",
                   {"fopen(\"./data/a.png\", \"rb\") failed.",
                    "internal error: relative pathname and non-matching case sensitivity",
                    "can open(\"./data/A.png\") luckily"}},
        LookupCase{"FolderCaseMatters", "Data/a.png", "data/a.png", 0, nullptr,
                   {"fopen(\"data/a.png\", \"rb\") failed.",
                    "internal error: relative pathname and non-matching case sensitivity",
                    "cannot read directory data - watch case sensitivity for directory names!",
                    "GetNoCaseName4Input - bailing out"}},
        LookupCase{"NameWithoutFolder", "Title.BMP", "title.bmp", 1, "Title.BMP",
                   {"fopen(\"title.bmp\", \"rb\") failed.", "can open(\"Title.BMP\") luckily"}},
        LookupCase{"NoMatch", "other.txt", "missing.txt", 0, nullptr,
                   {"fopen(\"missing.txt\", \"rb\") failed.", "GetNoCaseName4Input - bailing out"}},
        LookupCase{"RootFolder", "other.txt", "/x-not-there.png", 0, nullptr,
                   {"fopen(\"/x-not-there.png\", \"rb\") failed.",
                    "internal error: relative pathname and non-matching case sensitivity",
                    "cannot read directory  - watch case sensitivity for directory names!",
                    "GetNoCaseName4Input - bailing out"}},
        // Backslashes are no separators: the whole text is the name.
        LookupCase{"BackslashIsNoSeparator", "other.txt", "gfx\\a.png", 0, nullptr,
                   {"fopen(\"gfx\\a.png\", \"rb\") failed.", "GetNoCaseName4Input - bailing out"}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.what); });

TEST_F(FileLookupTest, ResultMayBeTheInputBuffer) {
    WriteFile("Score.INI", "x");
    char buffer[32] = "score.ini";
    EXPECT_EQ(GetNoCaseName4Input(buffer, buffer), 1);
    EXPECT_STREQ(buffer, "Score.INI");
}

TEST_F(FileLookupTest, SeveralCaseVariantsGiveOneOfThem) {
    WriteFile("a.txt", "1");
    WriteFile("A.TXT", "2");
    char result[16];
    ASSERT_EQ(GetNoCaseName4Input("a.Txt", result), 1);
    EXPECT_TRUE(std::string(result) == "a.txt" || std::string(result) == "A.TXT") << result;
}

TEST_F(FileLookupTest, LongPathsUpToTheLimitWorkAndLongerOnesAreRefused) {
    // Five folders of 200 letters make a path of 1021 bytes with its name.
    std::string folder = ".";
    for (int i = 0; i < 5; ++i) folder += "/" + std::string(199, static_cast<char>('a' + i));
    std::filesystem::create_directories(folder);
    std::string name = std::string(kMaxLookupPathLength - folder.size() - 1, 'N');
    std::string stored = folder + "/" + name;
    ASSERT_EQ(stored.size(), kMaxLookupPathLength);
    WriteFile(stored, "x");
    std::string requested = folder + "/" + std::string(name.size(), 'n');
    std::vector<char> result(requested.size() + 1);
    int found = 0;
    CaptureLog([&] { found = GetNoCaseName4Input(requested.c_str(), result.data()); });
    EXPECT_EQ(found, 1);
    EXPECT_EQ(std::string(result.data()), stored);

    std::string tooLong = requested + "x";
    std::string log = CaptureLog([&] { found = GetNoCaseName4Input(tooLong.c_str(), result.data()); });
    EXPECT_EQ(found, 0);
    EXPECT_EQ(Lines(log), std::vector<std::string>{"GetNoCaseName4Input - bailing out"});
}

class OpenForWritingTest : public filestest::InTempDir {};

std::string WriteAll(const char* path, const std::string& content, std::string* log = nullptr) {
    FILE* f = nullptr;
    std::string out = CaptureLog([&] { f = OpenForWriting(path); });
    if (log) *log = out;
    if (f == nullptr) return "no stream";
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    return std::fclose(f) == 0 && ok ? "ok" : "failed";
}

TEST_F(OpenForWritingTest, NewAndExistingFilesLogTheSameLines) {
    const std::vector<std::string> expected = {"fopen(\"score.txt\", \"rb\") failed.",
                                               "GetNoCaseName4Input - bailing out",
                                               "ok, write mode - simply fopen now (1)"};
    std::string log;
    EXPECT_EQ(WriteAll("score.txt", "first", &log), "ok");
    EXPECT_EQ(Lines(log), expected);
    EXPECT_EQ(WriteAll("score.txt", "second", &log), "ok");
    EXPECT_EQ(Lines(log), expected);
    EXPECT_EQ(ReadFile("score.txt"), "second");
    EXPECT_EQ(Listing(), std::set<std::string>{"score.txt"});
}

TEST_F(OpenForWritingTest, RewritesTheFileOfAnotherCase) {
    WriteFile("SCORE.INI", "old old old");
    std::string log;
    EXPECT_EQ(WriteAll("score.ini", "new", &log), "ok");
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"fopen(\"score.ini\", \"rb\") failed.",
                                                     "can open(\"SCORE.INI\") luckily"}));
    EXPECT_EQ(ReadFile("SCORE.INI"), "new");
    EXPECT_EQ(Listing(), std::set<std::string>{"SCORE.INI"});
}

TEST_F(OpenForWritingTest, ExactNameBesideAnotherCaseLeavesOneFile) {
    // As when the exact name is deleted first: the other case is rewritten.
    WriteFile("score.ini", "exact");
    WriteFile("SCORE.INI", "variant");
    EXPECT_EQ(WriteAll("score.ini", "new"), "ok");
    EXPECT_EQ(Listing(), std::set<std::string>{"SCORE.INI"});
    EXPECT_EQ(ReadFile("SCORE.INI"), "new");
}

TEST_F(OpenForWritingTest, OldFileStaysUntilTheNewOneIsClosed) {
    WriteFile("hi.ini", "old");
    FILE* f = nullptr;
    CaptureLog([&] { f = OpenForWriting("hi.ini"); });
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fputs("new contents", f), 1);
    ASSERT_EQ(std::fflush(f), 0);
    EXPECT_EQ(ReadFile("hi.ini"), "old");
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(ReadFile("hi.ini"), "new contents");
    EXPECT_EQ(Listing(), std::set<std::string>{"hi.ini"});
}

TEST_F(OpenForWritingTest, AbandonedWriteKeepsTheOldFile) {
    WriteFile("keep.dat", "precious");
    FILE* f = nullptr;
    CaptureLog([&] { f = OpenForWriting("keep.dat"); });
    ASSERT_NE(f, nullptr);
    std::fputs("partial", f);
    AbandonWriting(f);
    std::fclose(f);
    EXPECT_EQ(ReadFile("keep.dat"), "precious");
    EXPECT_EQ(Listing(), std::set<std::string>{"keep.dat"});
}

TEST_F(OpenForWritingTest, UncreatableFileLogsAndGivesNoStream) {
    std::string log;
    EXPECT_EQ(WriteAll("nodir/x.txt", "x", &log), "no stream");
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "fopen(\"nodir/x.txt\", \"rb\") failed.",
                              "internal error: relative pathname and non-matching case sensitivity",
                              "cannot read directory nodir - watch case sensitivity for directory names!",
                              "GetNoCaseName4Input - bailing out", "ok, write mode - simply fopen now (0)",
                              "can't write to file: nodir/x.txt"}));
    EXPECT_EQ(WriteAll("", "x"), "no stream");
}

void WriteBeyondTheLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    FILE* f = OpenForWriting("big.dat");
    std::string block(100000, 'z');
    std::fwrite(block.data(), 1, block.size(), f);
    int closed = std::fclose(f);
    bool kept = ReadFile("big.dat") == "old contents" && Listing().size() == 1;
    std::fprintf(stderr, "closed=%d kept=%d\n", closed, kept ? 1 : 0);
    std::exit(0);
}

TEST_F(OpenForWritingTest, FailedWriteKeepsTheOldFileAndReportsAtClose) {
    WriteFile("big.dat", "old contents");
    // A file-size limit makes the writes fail as a full card would.
    EXPECT_EXIT(WriteBeyondTheLimit(), ::testing::ExitedWithCode(0), "closed=-1 kept=1");
}

TEST_F(OpenForWritingTest, WritesThroughALinkAndGivesNewFilesTheUsualMode) {
    WriteFile("real.txt", "old");
    std::filesystem::create_symlink("real.txt", "link.txt");
    EXPECT_EQ(WriteAll("link.txt", "new"), "ok");
    EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
    EXPECT_EQ(ReadFile("real.txt"), "new");

    mode_t mask = umask(022);
    EXPECT_EQ(WriteAll("fresh.txt", "x"), "ok");
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat("fresh.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The permission bits of a file (as "0640"), following links; "none" when
// it cannot be looked at.
std::string ModeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return text;
}

// The user the tests become when they run as root (nobody).
constexpr uid_t kPlayer = 65534;

// A group the test's files can be given that a file made anew would not
// get: any group for root, else another group of the user's (the user's own
// when there is none: the group is then only seen to stay).
gid_t OtherGroup() {
    if (geteuid() == 0) return kPlayer;
    gid_t groups[256];
    const int count = getgroups(256, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != getegid()) return groups[i];
    return getegid();
}

struct KeptModeCase {
    const char* what;
    mode_t old;
    const char* kept;
    bool throughLink;
};

class KeptModeTable : public filestest::InTempDir, public ::testing::WithParamInterface<KeptModeCase> {};

// With the usual umask (022) a file made anew would be 0644.
TEST_P(KeptModeTable, ReplacementTakesThePermissionsAndGroupOfTheOldFile) {
    const KeptModeCase& c = GetParam();
    WriteFile("score.ini", "old");
    const gid_t group = OtherGroup();
    ASSERT_EQ(chown("score.ini", static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(chmod("score.ini", c.old), 0);
    if (c.throughLink) std::filesystem::create_symlink("score.ini", "link.ini");
    const mode_t mask = umask(022);
    const std::string result = WriteAll(c.throughLink ? "link.ini" : "score.ini", "new");
    umask(mask);
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(ReadFile("score.ini"), "new");
    EXPECT_EQ(ModeOf("score.ini"), c.kept);
    struct stat st;
    ASSERT_EQ(stat("score.ini", &st), 0);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(Listing(), (c.throughLink ? std::set<std::string>{"link.ini", "score.ini"}
                                        : std::set<std::string>{"score.ini"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptModeTable,
                         ::testing::Values(KeptModeCase{"Private", 0600, "0600", false},
                                           KeptModeCase{"GroupReadable", 0640, "0640", false},
                                           KeptModeCase{"SetIdBitsDropped", 06750, "0750", false},
                                           KeptModeCase{"ThroughALink", 0600, "0600", true}),
                         [](const ::testing::TestParamInfo<KeptModeCase>& info) {
                             return std::string(info.param.what);
                         });

// What a child process returned, and what it printed.
struct ChildRun {
    int status = -1;  // exit code; -1 when it did not exit
    std::string log;
};

// The child's exit code when root could not become the player.
constexpr int kCannotSwitch = 125;

// Runs fn in a child process in folder as a user who is not root: the
// test's own user, or, when the tests run as root, the player (member of
// groups alone besides its own, no capabilities). The exit code is fn's; an
// exception out of fn ends the child as it ends a program (std::terminate),
// never in the hands of the test framework.
ChildRun RunAsPlayer(const char* folder, const std::function<int()>& fn,
                     const std::vector<gid_t>& groups = {}) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (chdir(folder) != 0 || dup2(out[1], STDOUT_FILENO) < 0) _exit(126);
        if (geteuid() == 0 &&
            (setgroups(groups.size(), groups.data()) != 0 || setresgid(kPlayer, kPlayer, kPlayer) != 0 ||
             setresuid(kPlayer, kPlayer, kPlayer) != 0))
            _exit(kCannotSwitch);
        const int code = [&fn]() noexcept { return fn(); }();
        std::fflush(stdout);
        _exit(code);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return run;
    }
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) run.log.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// A folder of the player's own, "player": given to the player when the
// tests run as root.
void MakePlayerFolder() {
    ASSERT_EQ(mkdir("player", 0755), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("player", kPlayer, kPlayer), 0);
    }
}

// The player's save of "Hit Score.ini" in the player's folder: 0 when no
// stream came, 1 when the file was opened and written.
int SaveTenAsPlayer() {
    FILE* f = OpenForWriting("Hit Score.ini");
    if (f == nullptr) return 0;
    std::fputs("[HitScore]\r\n1=10\r\n", f);
    std::fclose(f);
    return 1;
}

// A read-only file of the player's own, in a folder the player may write:
// the save fails as an open for writing fails, with the usual lines.
TEST_F(OpenForWritingTest, AReadOnlyFileOfThePlayerIsNotReplaced) {
    MakePlayerFolder();
    const char* score = "player/Hit Score.ini";
    WriteFile(score, "[HitScore]\r\n1=5\r\n");
    ASSERT_EQ(chmod(score, 0444), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(score, kPlayer, kPlayer), 0);
    }
    const ChildRun run = RunAsPlayer("player", SaveTenAsPlayer);
    if (run.status == kCannotSwitch)
        GTEST_SKIP() << "the tests run as root, which could not become uid " << kPlayer
                     << ": only a user who is not root is refused a read-only file";
    EXPECT_EQ(run.status, 0) << "the read-only file was opened for writing";
    EXPECT_EQ(Lines(run.log), (std::vector<std::string>{"fopen(\"Hit Score.ini\", \"rb\") failed.",
                                                         "GetNoCaseName4Input - bailing out",
                                                         "ok, write mode - simply fopen now (0)",
                                                         "can't write to file: Hit Score.ini"}));
    EXPECT_EQ(ReadFile(score), "[HitScore]\r\n1=5\r\n");
    EXPECT_EQ(ModeOf(score), "0444");
    EXPECT_EQ(Listing("player"), std::set<std::string>{"Hit Score.ini"});
    if (!root) return;
    // Root may open the file for writing, so root's save goes on, and the
    // file stays the player's, read-only.
    EXPECT_EQ(WriteAll(score, "[HitScore]\r\n1=10\r\n"), "ok");
    EXPECT_EQ(ReadFile(score), "[HitScore]\r\n1=10\r\n");
    EXPECT_EQ(ModeOf(score), "0444");
    struct stat st;
    ASSERT_EQ(stat(score, &st), 0);
    EXPECT_EQ(st.st_uid, kPlayer);
    EXPECT_EQ(st.st_gid, kPlayer);
}

// The player's file in a group the player is no member of: the replacement
// is in the player's group, which gets what others had, not what the old
// group had.
TEST_F(OpenForWritingTest, AGroupThatCannotBeKeptGetsWhatOthersHad) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of the player's in a group the player is no member of";
    MakePlayerFolder();
    const char* score = "player/Hit Score.ini";
    WriteFile(score, "[HitScore]\r\n1=5\r\n");
    ASSERT_EQ(chown(score, kPlayer, 0), 0);
    ASSERT_EQ(chmod(score, 0660), 0);
    const ChildRun run = RunAsPlayer("player", [] {
        umask(022);
        return SaveTenAsPlayer();
    });
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(score), "[HitScore]\r\n1=10\r\n");
    EXPECT_EQ(ModeOf(score), "0600");
    struct stat st;
    ASSERT_EQ(stat(score, &st), 0);
    EXPECT_EQ(st.st_gid, kPlayer);
}

// A group of which only the player, when the tests make it a member, is one.
constexpr gid_t kPlayersGroup = 4242;

// Root's file in a group the player is a member of, writable by the group:
// the player's replacement cannot be root's, but stays in that group, which
// keeps its bits.
TEST_F(OpenForWritingTest, AGroupThePlayerIsAMemberOfIsKeptWithoutTheOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's in a group of the user's";
    MakePlayerFolder();
    const char* score = "player/Hit Score.ini";
    WriteFile(score, "[HitScore]\r\n1=5\r\n");
    ASSERT_EQ(chown(score, 0, kPlayersGroup), 0);
    ASSERT_EQ(chmod(score, 0664), 0);
    const ChildRun run = RunAsPlayer(
        "player",
        [] {
            umask(022);
            return SaveTenAsPlayer();
        },
        {kPlayersGroup});
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(score), "[HitScore]\r\n1=10\r\n");
    EXPECT_EQ(ModeOf(score), "0664");
    struct stat st;
    ASSERT_EQ(stat(score, &st), 0);
    EXPECT_EQ(st.st_uid, kPlayer);
    EXPECT_EQ(st.st_gid, kPlayersGroup);
}

struct ShadowCase {
    const char* what;
    std::vector<std::pair<const char*, mode_t>> files;  // each holds its own name
    const char* saved;
    const char* foundLine;  // the lookup's find
};

class ReadOnlyBesideOtherCases : public filestest::InTempDir,
                                 public ::testing::WithParamInterface<ShadowCase> {};

// The player's read-only file beside the name saved in another letter case:
// the save is refused with the usual lines, and every file stays as it was
// (no second file is made, none is removed).
TEST_P(ReadOnlyBesideOtherCases, RefuseTheSaveAndStay) {
    const ShadowCase& c = GetParam();
    MakePlayerFolder();
    std::set<std::string> names;
    for (const auto& [name, mode] : c.files) {
        const std::string path = std::string("player/") + name;
        WriteFile(path, name);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), kPlayer, kPlayer), 0);
        }
        names.insert(name);
    }
    const char* saved = c.saved;
    const ChildRun run = RunAsPlayer("player", [saved] {
        FILE* f = OpenForWriting(saved);
        if (f == nullptr) return 0;
        std::fputs("new", f);
        return std::fclose(f) == 0 ? 1 : 2;
    });
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, 0) << "the save went through";
    EXPECT_EQ(Lines(run.log), (std::vector<std::string>{"fopen(\"" + std::string(saved) + "\", \"rb\") failed.",
                                                         c.foundLine, "ok, write mode - simply fopen now (0)",
                                                         "can't write to file: " + std::string(saved)}));
    EXPECT_EQ(Listing("player"), names);
    for (const auto& [name, mode] : c.files) {
        const std::string path = std::string("player/") + name;
        EXPECT_EQ(ReadFile(path), name);
        char text[8];
        std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
        EXPECT_EQ(ModeOf(path), text) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyBesideOtherCases,
    ::testing::Values(
        // The game's save of its high score beside a read-only file of another case.
        ShadowCase{"ReadOnlyVariant", {{"HIT SCORE.INI", 0444}}, "Hit Score.ini",
                   "can open(\"HIT SCORE.INI\") luckily"},
        // The variant is writable, the file of the exact name is not: it would go.
        ShadowCase{"ReadOnlyExactName", {{"s.ini", 0444}, {"S.INI", 0644}}, "s.ini",
                   "can open(\"S.INI\") luckily"}),
    [](const ::testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.what); });

// The replacement takes the mode and group the old file has when the stream
// closes, not those it had when the stream opened.
TEST_F(OpenForWritingTest, ModeAndGroupSetWhileTheStreamIsOpenAreKept) {
    WriteFile("score.ini", "old");
    ASSERT_EQ(chmod("score.ini", 0644), 0);
    FILE* f = nullptr;
    CaptureLog([&] { f = OpenForWriting("score.ini"); });
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    ASSERT_EQ(chmod("score.ini", 0600), 0);
    const gid_t group = OtherGroup();
    ASSERT_EQ(chown("score.ini", static_cast<uid_t>(-1), group), 0);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(ReadFile("score.ini"), "new");
    EXPECT_EQ(ModeOf("score.ini"), "0600");
    struct stat st;
    ASSERT_EQ(stat("score.ini", &st), 0);
    EXPECT_EQ(st.st_gid, group);
}

// An access list as the kernel stores it: user::rw-, user:daemon:rw-,
// group::r--, mask::rw-, other::--- (ls shows 0660).
std::string DaemonMayWriteList() {
    std::string list;
    auto put16 = [&](unsigned v) { list += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    auto put32 = [&](unsigned v) { put16(v & 0xFFFF), put16(v >> 16); };
    put32(2);
    // Tag, permissions, id (daemon is uid 1); the id of an unnamed entry is -1.
    const unsigned entries[][3] = {
        {0x01, 6, ~0u}, {0x02, 6, 1}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    for (const auto& e : entries) {
        put16(e[0]);
        put16(e[1]);
        put32(e[2]);
    }
    return list;
}

std::string AccessListOf(const char* path) {
    char buffer[1024];
    const ssize_t n = getxattr(path, "system.posix_acl_access", buffer, sizeof buffer);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

// The access list goes with the replacement; where it cannot, the group gets
// what its own entry allowed, not the mask the permission bits show.
TEST_F(OpenForWritingTest, TheAccessListIsCarried) {
    const std::string list = DaemonMayWriteList();
    EXPECT_EQ(PermissionsWithoutList(list, 0660), 0640u);
    EXPECT_EQ(PermissionsWithoutList("", 0660), 0660u);
    WriteFile("score.ini", "old");
    if (setxattr("score.ini", "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
    ASSERT_EQ(ModeOf("score.ini"), "0660");
    const mode_t mask = umask(022);
    const std::string result = WriteAll("score.ini", "new");
    umask(mask);
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(ReadFile("score.ini"), "new");
    EXPECT_EQ(AccessListOf("score.ini"), list);
    EXPECT_EQ(ModeOf("score.ini"), "0660");
}

// A program that is running takes no open for writing (ETXTBSY), but a
// save replaces it; one its user made read-only is refused all the same.
TEST_F(OpenForWritingTest, ARunningProgramIsReplacedUnlessItIsReadOnly) {
    MakePlayerFolder();
    const std::string tool = std::filesystem::absolute("player/tool");
    std::filesystem::copy_file("/bin/sleep", tool);
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(tool.c_str(), kPlayer, kPlayer), 0);
    }
    std::fflush(nullptr);
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        execl(tool.c_str(), "tool", "600", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Running once its process shows the file as its program.
    const std::string proc = "/proc/" + std::to_string(running) + "/exe";
    bool started = false;
    for (char exe[PATH_MAX]; !started && waitpid(running, nullptr, WNOHANG) == 0;) {
        const ssize_t n = readlink(proc.c_str(), exe, sizeof exe - 1);
        started = n > 0 && std::string(exe, static_cast<size_t>(n)) == tool;
        if (!started) usleep(1000);
    }
    ASSERT_TRUE(started) << "the copy of /bin/sleep did not start";
    const int busy = open(tool.c_str(), O_WRONLY);
    const bool refusedAsBusy = busy < 0 && errno == ETXTBSY;
    if (busy >= 0) close(busy);
    const auto save = [] {
        FILE* f = OpenForWriting("tool");
        if (f == nullptr) return 0;
        std::fputs("#!/bin/sh\n", f);
        return std::fclose(f) == 0 ? 1 : 2;
    };
    const std::string program = ReadFile(tool);
    ASSERT_EQ(chmod(tool.c_str(), 0555), 0);
    const ChildRun readOnly = RunAsPlayer("player", save);
    const bool readOnlyKept = ReadFile(tool) == program;
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    const ChildRun writable = RunAsPlayer("player", save);
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    if (writable.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    if (!refusedAsBusy) GTEST_SKIP() << "this system lets a running program be opened for writing";
    EXPECT_EQ(readOnly.status, 0) << "the read-only program was replaced";
    EXPECT_TRUE(readOnlyKept);
    EXPECT_EQ(writable.status, 1) << writable.log;
    EXPECT_TRUE(ReadFile(tool) == "#!/bin/sh\n") << "the program was not replaced";
    EXPECT_EQ(ModeOf(tool), "0755");
}

// Targets that are no regular files: a FIFO and a device node (the null
// device's numbers) made in the test's own folder, named directly and
// through a link. Each is refused with the usual failure lines and stays
// what it was.
TEST_F(OpenForWritingTest, TargetsThatAreNoRegularFilesAreNeverWrittenOrReplaced) {
    ASSERT_EQ(mkfifo("pipe.ini", 0644), 0);
    std::vector<std::string> names = {"pipe.ini"};
    std::filesystem::create_symlink("pipe.ini", "pipe-link.ini");
    names.push_back("pipe-link.ini");
    const bool haveDevice = mknod("null.dev", S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (haveDevice) {
        std::filesystem::create_symlink("null.dev", "Hit Score.ini");
        names.push_back("null.dev");
        names.push_back("Hit Score.ini");
    }
    for (const std::string& name : names) {
        std::string log;
        EXPECT_EQ(WriteAll(name.c_str(), "[HitScore]\r\n1=25\r\n", &log), "no stream") << name;
        const std::vector<std::string> lines = Lines(log);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "ok, write mode - simply fopen now (0)");
        EXPECT_EQ(lines.back(), "can't write to file: " + name);
    }
    struct stat st;
    ASSERT_EQ(lstat("pipe.ini", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink("pipe-link.ini"));
    if (haveDevice) {
        ASSERT_EQ(lstat("null.dev", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
        EXPECT_TRUE(std::filesystem::is_symlink("Hit Score.ini"));
    }
    EXPECT_EQ(Listing().size(), names.size());
    if (!haveDevice) GTEST_SKIP() << "no device node can be made here (not root): the FIFO was checked";
}

// In a folder where nothing can be created (for root: as another user, who
// owns the file but not the folder), an existing file is rewritten in place.
TEST_F(OpenForWritingTest, FolderWithoutRoomForANewFileRewritesTheFileInPlace) {
    WriteFile("score.ini", "old");
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        ASSERT_EQ(chmod(".", 0755), 0);
        ASSERT_EQ(chown("score.ini", kNobody, kNobody), 0);
    } else {
        ASSERT_EQ(chmod(".", 0555), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(4);
        FILE* f = OpenForWriting("score.ini");
        if (f == nullptr) _exit(1);
        bool ok = std::fputs("[HitScore]\r\n1=25\r\n", f) >= 0;
        _exit(std::fclose(f) == 0 && ok ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    chmod(".", 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile("score.ini"), "[HitScore]\r\n1=25\r\n");
    EXPECT_EQ(Listing(), std::set<std::string>{"score.ini"});
}

// The same rewrite in place failing (a file-size limit of 8 KB for a
// 16,000-byte save over a 4,000-byte file): the old content stays while the
// stream is open and after it failed to close.
TEST_F(OpenForWritingTest, AFailedRewriteInPlaceLeavesTheOldFile) {
    const std::string old(4000, 'o');
    WriteFile("score.ini", old);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chmod(".", 0755), 0);
        ASSERT_EQ(chown("score.ini", kPlayer, kPlayer), 0);
    } else {
        ASSERT_EQ(chmod(".", 0555), 0);
    }
    const ChildRun run = RunAsPlayer(".", [&old] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {8192, 8192};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        FILE* f = OpenForWriting("score.ini");
        if (f == nullptr) return 11;
        const std::string block(16000, 'n');
        std::fwrite(block.data(), 1, block.size(), f);
        std::fflush(f);
        if (ReadFile("score.ini") != old) return 12;
        return std::fclose(f) == 0 ? 13 : 0;
    });
    chmod(".", 0700);
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, 0) << "10: no limit, 11: no stream, 12: the file changed before fclose, "
                                "13: fclose reported no failure";
    const std::string left = ReadFile("score.ini");
    EXPECT_TRUE(left == old) << left.size() << " bytes, " << std::count(left.begin(), left.end(), 'n') << " new";
    EXPECT_EQ(Listing(), std::set<std::string>{"score.ini"});
}

// A file of the player's holding content, with mode (given to the player
// when the tests run as root).
void PutPlayersFile(const std::string& path, const std::string& content, mode_t mode) {
    WriteFile(path, content);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kPlayer, kPlayer), 0);
    }
}

// In the player's folder made so that no file can be made in it (0555; the
// player, its owner, may open it again), a save rewrites a file in place.
constexpr mode_t kClosedFolder = 0555;
constexpr mode_t kOpenFolder = 0755;

struct SaveWayCase {
    const char* what;
    bool inPlace;
};

class SaveOverAProgram : public filestest::InTempDir, public ::testing::WithParamInterface<SaveWayCase> {};

// A copy of /bin/true with a save over it open (written, not yet closed)
// still starts; the save then replaces it.
TEST_P(SaveOverAProgram, LeavesItStartableWhileTheSaveIsOpen) {
    MakePlayerFolder();
    ASSERT_NO_FATAL_FAILURE(PutPlayersFile("player/prog", ReadFile("/bin/true"), 0755));
    if (GetParam().inPlace) {
        ASSERT_EQ(chmod("player", kClosedFolder), 0);
    }
    const ChildRun run = RunAsPlayer("player", [] {
        FILE* f = OpenForWriting("prog");
        if (f == nullptr) return 10;
        if (std::fputs("#!/bin/sh\n", f) < 0 || std::fflush(f) != 0) return 11;
        std::fflush(nullptr);
        const pid_t started = fork();
        if (started == 0) {
            execl("./prog", "prog", static_cast<char*>(nullptr));
            _exit(errno == ETXTBSY ? 12 : 13);
        }
        int status = -1;
        waitpid(started, &status, 0);
        const int closed = std::fclose(f);
        if (!WIFEXITED(status)) return 14;
        if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status);
        return closed == 0 ? 0 : 15;
    });
    chmod("player", kOpenFolder);
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, 0) << "10: no stream, 11: the write failed, 12: the program could not start (busy), "
                                "13: another exec failure, 14: it did not exit, 15: fclose failed";
    EXPECT_EQ(ReadFile("player/prog"), "#!/bin/sh\n");
    EXPECT_EQ(ModeOf("player/prog"), "0755");
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveOverAProgram,
                         ::testing::Values(SaveWayCase{"ThroughATemporaryFile", false},
                                           SaveWayCase{"InPlace", true}),
                         [](const ::testing::TestParamInfo<SaveWayCase>& info) {
                             return std::string(info.param.what);
                         });

// The address space the process uses, in bytes (what ulimit -v bounds).
size_t AddressSpaceInUse() {
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The player's save of newSize bytes of 'n' over the player's file
// "saved.dat" holding old, in the player's folder made so that no file can
// be made in it: a rewrite in place. setUp runs before the stream opens,
// atClose once all is written and flushed; either ends the run with its own
// code when that is not 0. Else the code is 0 when fclose succeeded and 1
// when it reported a failure (10: no stream, 11: the write failed).
ChildRun SaveInPlaceAsPlayer(const std::string& old, size_t newSize, const std::function<int()>& setUp,
                             const std::function<int()>& atClose) {
    MakePlayerFolder();
    PutPlayersFile("player/saved.dat", old, 0644);
    chmod("player", kClosedFolder);
    const ChildRun run = RunAsPlayer("player", [&] {
        if (const int code = setUp()) return code;
        FILE* f = OpenForWriting("saved.dat");
        if (f == nullptr) return 10;
        const std::string block(newSize, 'n');
        if (std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fflush(f) != 0) return 11;
        if (const int code = atClose()) return code;
        return std::fclose(f) == 0 ? 0 : 1;
    });
    chmod("player", kOpenFolder);
    return run;
}

// What the save left: the new content when saved, else the old one whole.
void ExpectSavedOrKept(bool saved, const std::string& old, size_t newSize) {
    const std::string left = ReadFile("player/saved.dat");
    EXPECT_TRUE(left == (saved ? std::string(newSize, 'n') : old))
        << left.size() << " bytes, " << std::count(left.begin(), left.end(), 'n') << " new";
}

constexpr size_t kMiB = 1 << 20;

// The code of a run whose limit did not take hold.
constexpr int kNoLimit = 12;

// Sets the process's own (soft) limit of resource to value: 0 once it holds,
// kNoLimit when it does not (an emulator keeps no address-space limit).
int SetLimit(decltype(RLIMIT_AS) resource, rlim_t value) {
    rlimit limit, now;
    if (getrlimit(resource, &limit) != 0) return kNoLimit;
    limit.rlim_cur = value;
    const bool holds = setrlimit(resource, &limit) == 0 && getrlimit(resource, &now) == 0 && now.rlim_cur == value;
    return holds ? 0 : kNoLimit;
}

// A rewrite in place under a limit of the process.
struct InPlaceLimitCase {
    const char* what;
    size_t oldSize;
    size_t newSize;
    size_t limit;  // bytes: the file-size limit, or the address space left as the stream closes
    bool saved;
};

class InPlaceLimit : public filestest::InTempDir, public ::testing::WithParamInterface<InPlaceLimitCase> {};

std::string InPlaceLimitName(const ::testing::TestParamInfo<InPlaceLimitCase>& info) { return info.param.what; }

class MemoryAtClose : public InPlaceLimit {};

// A rewrite in place whose memory runs out as the stream closes (under an
// address-space limit, as ulimit -v sets) fails with the old content whole.
// The rewrite needs room for the old bytes the new content covers; the
// rest of the old content takes the place of the new one once it is on disk.
TEST_P(MemoryAtClose, ARewriteInPlaceFailsWholeOrGoesThrough) {
    const InPlaceLimitCase& c = GetParam();
    const std::string old(c.oldSize, 'o');
    const ChildRun run = SaveInPlaceAsPlayer(
        old, c.newSize, [] { return 0; }, [&c] { return SetLimit(RLIMIT_AS, AddressSpaceInUse() + c.limit); });
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    if (run.status == kNoLimit) GTEST_SKIP() << "no address-space limit takes hold here (an emulator keeps none)";
    EXPECT_EQ(run.status, c.saved ? 0 : 1) << "0: saved, 1: fclose failed, 10: no stream, 11: the write failed, "
                                              "-1: the process did not exit (an abort at fclose)";
    ExpectSavedOrKept(c.saved, old, c.newSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryAtClose,
    // Sizes past 32 MiB, which the C library's allocator always maps anew
    // (smaller ones may reuse memory freed earlier in the process).
    ::testing::Values(InPlaceLimitCase{"RoomForTheCoveredOldBytes", 64 * kMiB, 32 * kMiB, 33 * kMiB, true},
                      InPlaceLimitCase{"NoRoomForThem", 64 * kMiB, 32 * kMiB, 8 * kMiB, false},
                      InPlaceLimitCase{"NoRoomForTheRestOfTheOldContent", 64 * kMiB, 16 * kMiB, 17 * kMiB, false}),
    InPlaceLimitName);

class FileSizeLimitInPlace : public InPlaceLimit {};

// Under a file-size limit (ulimit -f) with SIGXFSZ as the runtime leaves it
// (its default kills), a rewrite in place that the limit would cut is
// refused whole: fclose reports it, and the old content stays.
TEST_P(FileSizeLimitInPlace, KeepsTheOldContentWhenTheLimitWouldCutIt) {
    const InPlaceLimitCase& c = GetParam();
    const std::string old(c.oldSize, 'o');
    const ChildRun run = SaveInPlaceAsPlayer(
        old, c.newSize,
        [&c] {
            std::signal(SIGXFSZ, SIG_DFL);
            return SetLimit(RLIMIT_FSIZE, c.limit);
        },
        [] { return 0; });
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, c.saved ? 0 : 1) << "0: saved, 1: fclose failed, 10: no stream, 11: the write failed, "
                                              "12: no limit, -1: killed (SIGXFSZ)";
    ExpectSavedOrKept(c.saved, old, c.newSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileSizeLimitInPlace,
    ::testing::Values(InPlaceLimitCase{"PastTheLimitOverAShortFile", 100, 2000, 1024, false},
                      InPlaceLimitCase{"PastTheLimitOverALongerFile", 4000, 16000, 8192, false},
                      // Putting the old content back could pass the limit.
                      InPlaceLimitCase{"OverAFilePastTheLimit", 16000, 100, 8192, false},
                      InPlaceLimitCase{"UpToTheLimit", 4000, 8192, 8192, true}),
    InPlaceLimitName);

struct ChangeWhileOpenCase {
    const char* what;
    bool inPlace;
    void (*change)();     // done in the player's folder while the stream is open
    int closed;           // what fclose returns
    const char* checked;  // the file looked at afterwards
    const char* content;  // its content; null when it is gone
    const char* mode;
    std::set<std::string> folder;  // what the folder of checked holds
};

class ChangeWhileOpen : public filestest::InTempDir, public ::testing::WithParamInterface<ChangeWhileOpenCase> {};

// The player's save of dir/score.ini (0640, "old") while something else
// changes the file or its folder: the save either takes the owner and mode
// of what the name holds as the stream closes, checked as when it opened,
// or fails and leaves no file of its own behind.
TEST_P(ChangeWhileOpen, TakesWhatTheNameHoldsAtCloseOrFails) {
    const ChangeWhileOpenCase& c = GetParam();
    MakePlayerFolder();
    const ChangeWhileOpenCase* row = &c;
    const ChildRun run = RunAsPlayer("player", [row] {
        umask(022);
        if (mkdir("dir", kOpenFolder) != 0) return 10;
        WriteFile("dir/score.ini", "old");
        if (chmod("dir/score.ini", 0640) != 0 || (row->inPlace && chmod("dir", kClosedFolder) != 0)) return 10;
        FILE* f = OpenForWriting("dir/score.ini");
        if (f == nullptr) return 11;
        std::fputs("new", f);
        std::fflush(f);
        row->change();
        return std::fclose(f) == 0 ? 0 : 1;
    });
    chmod("player/dir", kOpenFolder);
    if (run.status == kCannotSwitch) GTEST_SKIP() << "root could not become uid " << kPlayer;
    EXPECT_EQ(run.status, c.closed == 0 ? 0 : 1) << "10: no setup, 11: no stream";
    const std::string checked = std::string("player/") + c.checked;
    if (c.content != nullptr) {
        EXPECT_EQ(ReadFile(checked), c.content);
        EXPECT_EQ(ModeOf(checked), c.mode);
    } else {
        EXPECT_FALSE(testsupport::FileExists(checked));
    }
    EXPECT_EQ(Listing(std::filesystem::path(checked).parent_path()), c.folder);
}

void RenameAFileOverIt(mode_t mode) {
    WriteFile("dir/other", "other");
    chmod("dir/other", mode);
    rename("dir/other", "dir/score.ini");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeWhileOpen,
    ::testing::Values(
        ChangeWhileOpenCase{"APrivateFileRenamedOverIt", false, [] { RenameAFileOverIt(0600); }, 0,
                            "dir/score.ini", "new", "0600", {"score.ini"}},
        ChangeWhileOpenCase{"AReadOnlyFileRenamedOverIt", false, [] { RenameAFileOverIt(0444); }, -1,
                            "dir/score.ini", "other", "0444", {"score.ini"}},
        // Made anew, as a save with no file there would make it.
        ChangeWhileOpenCase{"Removed", false, [] { unlink("dir/score.ini"); }, 0, "dir/score.ini", "new",
                            "0644", {"score.ini"}},
        ChangeWhileOpenCase{"ALinkPutInItsPlace", false,
                            [] {
                                WriteFile("dir/other", "other");
                                unlink("dir/score.ini");
                                symlink("other", "dir/score.ini");
                            },
                            -1, "dir/other", "other", "0644", {"other", "score.ini"}},
        ChangeWhileOpenCase{"TheFolderRenamed", false, [] { rename("dir", "moved"); }, -1, "moved/score.ini",
                            "old", "0640", {"score.ini"}},
        ChangeWhileOpenCase{"RemovedInPlace", true,
                            [] {
                                chmod("dir", kOpenFolder);
                                unlink("dir/score.ini");
                            },
                            -1, "dir/score.ini", nullptr, "", {}},
        ChangeWhileOpenCase{"MadeReadOnlyInPlace", true, [] { chmod("dir/score.ini", 0444); }, -1,
                            "dir/score.ini", "old", "0444", {"score.ini"}},
        ChangeWhileOpenCase{"AFileRenamedOverItInPlace", true,
                            [] {
                                chmod("dir", kOpenFolder);
                                RenameAFileOverIt(0600);
                            },
                            -1, "dir/score.ini", "other", "0600", {"score.ini"}}),
    [](const ::testing::TestParamInfo<ChangeWhileOpenCase>& info) { return std::string(info.param.what); });

// The log line "(N)" says whether a stream came, also when the first open
// is refused because the file was swapped while it was looked at (as
// another program's save swaps it) and the second one succeeds.
TEST_F(OpenForWritingTest, TheLogSaysWhetherAStreamCameWhileTheFileIsSwapped) {
    WriteFile("one", "1");
    WriteFile("two", "2");
    WriteFile("t", "0");
    std::atomic<bool> stop{false};
    std::thread swapper([&stop] {
        for (unsigned i = 0; !stop; ++i) {
            if (link(i % 2 ? "one" : "two", "swap") == 0) rename("swap", "t");
        }
    });
    constexpr int kSaves = 2000;
    int saves = 0;
    std::string wrong;
    for (; saves < kSaves && wrong.empty(); ++saves) {
        FILE* f = nullptr;
        const std::string log = CaptureLog([&f] { f = OpenForWriting("t"); });
        if ((log.find("simply fopen now (1)") != std::string::npos) != (f != nullptr))
            wrong = (f ? "a stream after: " : "no stream after: ") + log;
        if (f != nullptr) std::fclose(f);
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(wrong, "") << "after " << saves << " saves";
}

TEST_F(OpenForWritingTest, TemporaryFilesLeftByAKilledSaveGoAtTheNextWrite) {
    WriteFile("score.ini", "old");
    for (const char* name : {".~score.ini.AbC123", ".~score.ini.zz9zz9", ".~other.ini.AbC123",
                             ".~score.ini.toolong", "score.ini.AbC123"})
        WriteFile(name, "left over");
    EXPECT_EQ(WriteAll("score.ini", "new"), "ok");
    EXPECT_EQ(ReadFile("score.ini"), "new");
    EXPECT_EQ(Listing(), (std::set<std::string>{"score.ini", ".~other.ini.AbC123", ".~score.ini.toolong",
                                                "score.ini.AbC123"}));
}

TEST_F(OpenForWritingTest, TwoOpenWritesOfOneFileKeepEachOthersTemporaryFile) {
    FILE* first = nullptr;
    FILE* second = nullptr;
    CaptureLog([&] {
        first = OpenForWriting("twice.txt");
        second = OpenForWriting("twice.txt");
    });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::fputs("one", first);
    std::fputs("two", second);
    EXPECT_EQ(std::fclose(first), 0);
    EXPECT_EQ(std::fclose(second), 0);
    EXPECT_EQ(ReadFile("twice.txt"), "two");
    EXPECT_EQ(Listing(), std::set<std::string>{"twice.txt"});
}

// Two programs saving one file at once: neither takes the other's
// temporary file for one left by a killed save.
TEST_F(OpenForWritingTest, ASaveInAnotherProcessKeepsItsTemporaryFile) {
    int opened[2], written[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(written), 0);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FILE* f = OpenForWriting("shared.txt");
        char token = 0;
        if (write(opened[1], "x", 1) != 1 || read(written[0], &token, 1) != 1 || f == nullptr) _exit(2);
        std::fputs("child", f);
        _exit(std::fclose(f) == 0 ? 0 : 1);
    }
    char token = 0;
    ASSERT_EQ(read(opened[0], &token, 1), 1);
    EXPECT_EQ(WriteAll("shared.txt", "parent"), "ok");
    ASSERT_EQ(write(written[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : {opened[0], opened[1], written[0], written[1]}) close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile("shared.txt"), "child");
    EXPECT_EQ(Listing(), std::set<std::string>{"shared.txt"});
}

}  // namespace
