/*
 * Tests for the INI store as driven through the shared g_iniStore: OpenIniFile loads a file,
 * GetIniValue and PutIniValue read and change pairs, and Save or opening another name writes
 * changes back with CRLF line ends. Each test runs in a fresh temporary folder, and the fixture
 * clears the store afterwards so no sections or file name carry over. Results are checked against
 * a flat text dump of sections and pairs, or against the bytes on disk. The later tests cover
 * files inside archives, writing at process exit, and a saver killed in mid-write.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "core/StringValue.h"
#include "files/FilesTestSupport.h"
#include "files/IniStore.h"
#include "files/PathResolver.h"

namespace {

using filestest::CaptureLog;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The store as text: "[name]" per section, then "key=value|" per pair.
std::string Dump(const IniStore& store) {
    std::string s;
    // Sections and pairs are walked in stored order, so repeated sections and reordering after a
    // delete show up. An empty store gives an empty string.
    for (int32_t i = 0; i < store.sections.count; ++i) {
        s += "[" + std::string(store.sections[i].name.CStr()) + "]";
        for (int32_t j = 0; j < store.sections[i].pairs.count; ++j)
            s += std::string(store.sections[i].pairs[j].key.CStr()) + "=" +
                 store.sections[i].pairs[j].value.CStr() + "|";
    }
    return s;
}

class IniStoreTest : public filestest::InTempDir {
protected:
    // The store is cleared before the working folder is restored, so the next test starts with no
    // sections and no file name.
    void TearDown() override {
        g_iniStore.Clear();
        InTempDir::TearDown();
    }
    // Loads text as the shared store's file (earlier changes are dropped).
    void LoadText(const std::string& text, const char* name = "test.ini") {
        // Clearing first matters: OpenIniFile writes a changed store back before loading. Without
        // it, a dirty store left by the previous case would overwrite the freshly written file.
        g_iniStore.Clear();
        WriteFile(name, text);
        CaptureLog([&] { OpenIniFile(StringValue(name)); });
    }
    // A missing section or key comes back as the text NO_DATA, as the lookup test shows.
    std::string Get(const char* section, const char* key) {
        return GetIniValue(StringValue(section), StringValue(key)).CStr();
    }
    void Put(const char* section, const char* key, const char* value) {
        PutIniValue(StringValue(section), StringValue(key), StringValue(value));
    }
    std::string SaveAndRead(const char* name = "test.ini") {
        // Save's console output is swallowed. The file is read whether or not anything was
        // written, so an unchanged store leaves the loaded text as it was.
        CaptureLog([] { g_iniStore.Save(); });
        return ReadFile(name);
    }
};

struct ParseCase {
    const char* what;
    std::string text;
    std::string dump;
};

// count sections of keys keys each, as a file and as its dump.
ParseCase ManySections(int count, int keys) {
    // For ManySections(2, 2) the text is "[s0]\n0=0\n1=1\n[s1]\n0=2\n1=3\n" and the dump is
    // "[s0]0=0|1=1|[s1]0=2|1=3|". Values i*keys+k keep every pair distinct.
    ParseCase c{"many sections of many keys", "", ""};
    for (int i = 0; i < count; ++i) {
        c.text += "[s" + std::to_string(i) + "]\n";
        c.dump += "[s" + std::to_string(i) + "]";
        for (int k = 0; k < keys; ++k) {
            const std::string pair = std::to_string(k) + "=" + std::to_string(i * keys + k);
            c.text += pair + "\n";
            c.dump += pair + "|";
        }
    }
    return c;
}

TEST_F(IniStoreTest, ParsesTheFormat) {
    // The header cases show a name ends at a blank, ']' or '=' and may lack its ']'. In the last
    // case "k=" plus 1022 bytes fills a 1024-byte line, so "w=tail" is read as its own pair.
    const std::vector<ParseCase> cases = {
        ManySections(300, 40),
        ManySections(1, 5000),
        {"high score", "[HitScore]\r\n1=2500\r\n", "[HitScore]1=2500|"},
        {"blanks around =, trailing spaces kept", "[s]\na = b x  \n", "[s]a=b x  |"},
        {"trailing tab dropped", "[s]\na=b\t\r\n", "[s]a=b|"},
        {"empty values and lines without =", "[s]\na=\na=  \t\nx y\n\n  \t\nk=v\n", "[s]k=v|"},
        {"pairs before any header", "top=1\n[s]\nk=v\n", "[]top=1|[s]k=v|"},
        {"semicolon inside a value", "[s]\na=1 ; note\n", "[s]a=1 ; note|"},
        {"comments", ";c\n  ; also\n[s]\n;k=v\nk=v\n", "[s]k=v|"},
        {"repeated sections stay apart", "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n", "[A]x=1|[B]y=2|[A]z=3|"},
        {"header without pairs leaves nothing", "[Empty]\n[Full]\nk=v\n[Tail]\n", "[Full]k=v|"},
        {"header forms", "[ Name ]\na=1\n[My Section]\nb=2\n[Open\nc=3\n[Eq=x]\nd=4\n",
         "[Name]a=1|[My]b=2|[Open]c=3|[Eq]d=4|"},
        {"empty header keeps the name", "[A]\nx=1\n[]\ny=2\n", "[A]x=1|[A]y=2|"},
        {"empty key", "[s]\n=v\n", "[s]=v|"},
        {"blanks and tabs around key", "[s]\n \t k \t= \t v\n", "[s]k=v|"},
        {"control bytes at the end", "[s]\nk=v\x01\x02\x1f\n", "[s]k=v|"},
        {"last line without LF", "[s]\nk=v", "[s]k=v|"},
        {"CR alone ends no line", "[s]\rk=v\r\n", ""},
        {"long line cut in 1024-byte pieces", "[s]\nk=" + std::string(1022, 'v') + "w=tail\n",
         "[s]k=" + std::string(1022, 'v') + "|w=tail|"},
    };
    for (const ParseCase& c : cases) {
        LoadText(c.text);
        EXPECT_EQ(Dump(g_iniStore), c.dump) << c.what;
        // A fresh load must leave the store unchanged, so nothing is written back until a Put.
        EXPECT_EQ(g_iniStore.dirty, 0) << c.what;
        EXPECT_STREQ(g_iniStore.fileName.CStr(), "test.ini") << c.what;
    }
}

TEST_F(IniStoreTest, LooksUpIgnoringCaseAndFirstMatchWins) {
    // Key 1 appears twice and the first value, 2500, is kept. [a] is a second section whose pairs
    // a lookup of A never reaches.
    LoadText("[HitScore]\r\n1=2500\r\n1=9\r\n[A]\r\nx=1\r\n[a]\r\nz=3\r\n");
    EXPECT_EQ(Get("hitscore", "1"), "2500");
    EXPECT_EQ(Get("A", "X"), "1");
    EXPECT_EQ(Get("A", "z"), "NO_DATA");  // only the first section A is searched
    EXPECT_EQ(Get("missing", "1"), "NO_DATA");
}

struct SaveCase {
    const char* what;
    std::string before;                                    // file loaded first
    std::vector<std::array<const char*, 3>> puts;          // section, key, value
    std::string after;                                     // the file written back
};

TEST_F(IniStoreTest, WritesBackWithCrLf) {
    // An empty value deletes an existing pair by moving the last pair into its place (a,b,c
    // becomes c,b). An empty key deletes a section the same way. For a new key an empty value is
    // stored as "k=". A delete that finds nothing leaves the LF file untouched.
    const std::vector<SaveCase> cases = {
        {"new section and key", "", {{"HitScore", "1", "2500"}}, "[HitScore]\r\n1=2500\r\n"},
        {"change keeps order", "[s]\na=1\nb=2\n", {{"S", "A", "9"}}, "[s]\r\na=9\r\nb=2\r\n"},
        {"empty value of a new key", "", {{"S", "k", ""}}, "[S]\r\nk=\r\n"},
        {"delete a pair moves the last one", "[s]\na=1\nb=2\nc=3\n", {{"s", "a", ""}},
         "[s]\r\nc=3\r\nb=2\r\n"},
        {"delete the first of three sections", "[1]\na=1\n[2]\nb=2\n[3]\nc=3\n", {{"1", "", ""}},
         "[3]\r\nc=3\r\n[2]\r\nb=2\r\n"},
        {"delete a missing section changes nothing", "[1]\na=1\n", {{"x", "", ""}}, "[1]\na=1\n"},
        {"section emptied of pairs", "[1]\na=1\n", {{"1", "a", ""}}, "[1]\r\n"},
        {"repeated sections kept", "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n", {{"B", "y", "5"}},
         "[A]\r\nx=1\r\n[B]\r\ny=5\r\n[A]\r\nz=3\r\n"},
        {"pairs before any header", "top=1\n", {{"", "top", "2"}}, "[]\r\ntop=2\r\n"},
        {"value cut at CR or LF", "", {{"s", "k", "1\n[Evil]\nx=2"}, {"s", "j", "2\r3"}},
         "[s]\r\nk=1\r\nj=2\r\n"},
        {"trailing spaces kept", "", {{"s", "k", "v  "}}, "[s]\r\nk=v  \r\n"},
    };
    for (const SaveCase& c : cases) {
        LoadText(c.before);
        // All puts of a case run before the single save.
        for (const auto& p : c.puts) Put(p[0], p[1], p[2]);
        EXPECT_EQ(SaveAndRead(), c.after) << c.what;
    }
}

// The reader takes lines of at most 1024 bytes and reads the rest of a
// longer one as a line of its own: each written line is cut to what the
// reader keeps, so no part of a long text comes back as a key or section.
TEST_F(IniStoreTest, LongTextsAreWrittenAsTheReaderReadsThemBack) {
    LoadText("");
    const std::string longSection = std::string(1030, 's') + "x=1";
    // The 1022 x's make the line "k=" plus 1022 bytes, exactly 1024, so "injected=1" is cut off on
    // write. The 1100-byte key appears nowhere in the expected dump, and the header keeps 1023 s's
    // plus '['.
    Put("S", "k", (std::string(1022, 'x') + "injected=1").c_str());
    Put("S", "n", "2");
    Put("S", (std::string(1100, 'K') + "=v").c_str(), "lost");
    Put(longSection.c_str(), "k", "v");
    SaveAndRead();
    CaptureLog([] { OpenIniFile(StringValue("test.ini")); });
    EXPECT_EQ(Dump(g_iniStore), "[S]k=" + std::string(1022, 'x') + "|n=2|[" + std::string(1023, 's') + "]k=v|");
    EXPECT_EQ(Get("S", "injected"), "NO_DATA");
}

TEST_F(IniStoreTest, AValueWithAnEmptyKeyLineIsIgnoredOnReload) {
    LoadText("");
    // The new key is written as "k=", which the reader skips like any empty value. The section is
    // then left without pairs and vanishes too, so the dump is empty.
    Put("S", "k", "");
    CaptureLog([] { OpenIniFile(StringValue("test.ini")); });
    EXPECT_EQ(Dump(g_iniStore), "");
}

TEST_F(IniStoreTest, SwitchingFilesWritesTheChangedOneBack) {
    LoadText("[a]\nk=1\n", "one.ini");
    WriteFile("two.ini", "[b]\nk=2\n");
    Put("a", "k", "changed");
    // Opening two.ini writes the changed one.ini first; the written form uses CRLF.
    CaptureLog([] { OpenIniFile(StringValue("two.ini")); });
    EXPECT_EQ(ReadFile("one.ini"), "[a]\r\nk=changed\r\n");
    EXPECT_EQ(Get("b", "k"), "2");
    // Loading alone writes nothing.
    CaptureLog([] { OpenIniFile(StringValue("one.ini")); });
    // two.ini still has its LF form, so opening one.ini did not save the unchanged store.
    EXPECT_EQ(ReadFile("two.ini"), "[b]\nk=2\n");
}

TEST_F(IniStoreTest, EmptyNameWritesBackAndLeavesTheStoreUnnamed) {
    LoadText("[a]\nk=1\n");
    Put("a", "k", "2");
    StringValue empty("");
    // An empty name saves the changed store, then leaves it empty and unnamed.
    CaptureLog([&] { OpenIniFile(empty); });
    EXPECT_EQ(ReadFile("test.ini"), "[a]\r\nk=2\r\n");
    EXPECT_EQ(Dump(g_iniStore), "");
    EXPECT_STREQ(g_iniStore.fileName.CStr(), "");
    Put("x", "y", "z");  // memory only
    CaptureLog([] { g_iniStore.Save(); });
    // The later Put has no file to go to: test.ini is still the folder's only entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(IniStoreTest, OpenIniFileLeavesTheCallersNameAlone) {
    WriteFile("Hit Score.ini", "[HitScore]\r\n1=10\r\n");
    StringValue name("hit score.INI");
    // The file on disk is found despite the different case, while the caller's StringValue keeps
    // its own spelling.
    CaptureLog([&] { OpenIniFile(name); });
    EXPECT_STREQ(name.CStr(), "hit score.INI");
    EXPECT_EQ(Get("HitScore", "1"), "10");
    Put("HitScore", "1", "20");
    CaptureLog([] { g_iniStore.Save(); });
    // The file of the other case is rewritten; no second file appears.
    EXPECT_EQ(ReadFile("Hit Score.ini"), "[HitScore]\r\n1=20\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(IniStoreTest, ArchiveEntriesAreReadButSavedUnderTheRequestedName) {
    std::string stored = filestest::StoredForm("[HitScore]\r\n1=777\r\n");
    // Offsets count from the end and a "program" prefix comes before the entries, as in an archive
    // appended to a program.
    WriteFile("game.gpe", filestest::BuildArchive({{"Hit Score.ini", stored}}, true, "program"));
    PathResolver general;
    general.Reinitialise("game.gpe");
    g_generalResolver = &general;
    StringValue name("Hit Score.ini");
    // Load, unlike OpenIniFile, is given name by reference, and the archive entry is unpacked to a
    // separate file whose path replaces name.
    CaptureLog([&] { g_iniStore.Load(name); });
    EXPECT_NE(std::string(name.CStr()).find("dvl"), std::string::npos);  // read from the unpacked file
    std::string temporary = name.CStr();
    EXPECT_EQ(Get("hitscore", "1"), "777");
    EXPECT_STREQ(g_iniStore.fileName.CStr(), "Hit Score.ini");
    Put("HitScore", "1", "800");
    CaptureLog([] { g_iniStore.Save(); });
    EXPECT_EQ(ReadFile("Hit Score.ini"), "[HitScore]\r\n1=800\r\n");
    // The save went to the requested name, and the unpacked copy keeps the original value.
    EXPECT_EQ(ReadFile(temporary), "[HitScore]\r\n1=777\r\n");
    g_generalResolver = nullptr;
}

TEST_F(IniStoreTest, MissingFileThroughTheResolverKeepsItsName) {
    // Without an archive path the resolver cannot supply the file, yet the store keeps the plain
    // name and the first save creates it.
    PathResolver general;  // no archive path: every miss fails
    g_generalResolver = &general;
    CaptureLog([] { OpenIniFile(StringValue("Hit Score.ini")); });
    g_generalResolver = nullptr;
    EXPECT_STREQ(g_iniStore.fileName.CStr(), "Hit Score.ini");
    Put("HitScore", "1", "5");
    EXPECT_EQ(SaveAndRead("Hit Score.ini"), "[HitScore]\r\n1=5\r\n");
}

TEST_F(IniStoreTest, MissingFileIsCreatedAtExit) {
    // The block runs in a child process. The file exists afterwards only because the pending
    // change is written as the child exits.
    EXPECT_EXIT(
        {
            CaptureLog([] { OpenIniFile(StringValue("Hit Score.ini")); });
            PutIniValue(StringValue("HitScore"), StringValue("1"), StringValue("2500"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile("Hit Score.ini"), "[HitScore]\r\n1=2500\r\n");
}

TEST_F(IniStoreTest, DamagedFilesLoadWithoutHarmAndStayUntouched) {
    uint32_t x = 4242;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Lengths step by 37 and wrap at 3000, so they range from empty to 2997 bytes.
        size_t n = (round * 37) % 3000;
        for (size_t i = 0; i < n; ++i) {
            x = x * 1664525u + 1013904223u;
            // With its final NUL the literal has 13 bytes, one per index of % 13. About ten picks
            // in sixteen come from it and the rest are arbitrary bytes.
            const char pick[] = "[]=;\r\n \t\0abc";
            text.push_back((x >> 28) < 10 ? pick[(x >> 16) % 13] : static_cast<char>(x >> 24));
        }
        LoadText(text);
        (void)Get("a", "b");
        // Only loading and a lookup happened, so the store is not dirty and the file must still
        // match the damaged text byte for byte.
        CaptureLog([] { g_iniStore.Save(); });  // not dirty: nothing is written
        EXPECT_EQ(ReadFile("test.ini"), text);
    }
}

// Checks that text is a complete file written by the saver below: every
// key 0..199 of section S holding the same version.
bool IsCompleteSave(const std::string& text, std::string* why) {
    std::vector<std::string> lines = testsupport::Lines(text);
    // A complete save has exactly 201 lines, the [S] header and keys 0 to 199, and ends in CRLF.
    // Anything shorter counts as a partial write.
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n" || lines.size() != 201 || lines[0] != "[S]") {
        *why = "incomplete (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    std::string version;
    for (int k = 0; k < 200; ++k) {
        const std::string& line = lines[static_cast<size_t>(k) + 1];
        std::string prefix = std::to_string(k) + "=";
        if (line.rfind(prefix, 0) != 0) return *why = "bad line " + line, false;
        // The version is the part of the value before '-', so "3-qqq…" gives "3". Every key must
        // carry the first key's version.
        std::string v = line.substr(prefix.size(), line.find('-') - prefix.size());
        if (k == 0) version = v;
        if (v != version) return *why = "mixed versions", false;
    }
    return true;
}

TEST_F(IniStoreTest, KillDuringSaveNeverLeavesTheFileEmptyOrMissing) {
    // The first complete file.
    LoadText("", "Hit Score.ini");
    for (int k = 0; k < 200; ++k) Put("S", std::to_string(k).c_str(), ("0-" + std::string(300, 'p')).c_str());
    // Opening the empty name writes the version-0 file to disk before any child starts.
    CaptureLog([] { OpenIniFile(StringValue("")); });
    std::string why;
    ASSERT_TRUE(IsCompleteSave(ReadFile("Hit Score.ini"), &why)) << why;

    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Saves new versions of the file until killed.
            if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
            StringValue name("Hit Score.ini");
            for (int version = 1;; ++version) {
                // Each pass loads the file, replaces all 200 values with the next version, then
                // opens the same name again. That second open writes the changed store back, so
                // the file is rewritten continuously.
                OpenIniFile(name);
                std::string value = std::to_string(version) + "-" + std::string(300, 'q');
                for (int k = 0; k < 200; ++k)
                    PutIniValue(StringValue("S"), StringValue(std::to_string(k).c_str()), StringValue(value.c_str()));
                OpenIniFile(name);
            }
        }
        // The delay grows from 2 ms to 38 ms over the rounds, so the kill lands at different
        // points of a save.
        usleep(static_cast<useconds_t>(2000 + round * 1500));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // After SIGKILL the file must still exist and hold one whole version, whether the old one
        // or the new one.
        ASSERT_TRUE(testsupport::FileExists("Hit Score.ini")) << "round " << round;
        EXPECT_TRUE(IsCompleteSave(ReadFile("Hit Score.ini"), &why)) << "round " << round << ": " << why;
    }
}

}  // namespace
