/*
 * Tests for PathResolver, which turns a requested name into a path to open. A plain file found on
 * disk, matched regardless of case, is returned under the requested spelling. Otherwise an entry
 * whose name matches the request's last path part, ignoring case, is unpacked from the configured
 * archive into a temporary file named dvl, two letters and the entry name. A resolver keeps one
 * such file, and deletes it on its next lookup, when destroyed, and when SetArchivePaths resets
 * it. Failures end with a "can't open(n)" log line whose number tells the cases apart. The cases
 * cover offsets counted from either end, an archive packed outside this code, damaged and hostile
 * archives, and the two global resolvers.
 */
#include <cstring>
#include <filesystem>

#include "core/StringValue.h"
#include "files/DataArchive.h"
#include "files/FilesTestSupport.h"
#include "files/PathResolver.h"
#include "platform/TempFolder.h"

namespace {

using filestest::ArchiveItem;
using filestest::BuildArchive;
using filestest::CaptureLog;
using filestest::SampleData;
using filestest::StoredForm;
using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::string TempFolder() {
    const char* folder = platform::ArchiveTempFolder();
    // A null folder becomes "", which SetUp rejects before any test runs.
    return folder ? folder : "";
}

// Counts every entry in the temporary folder, so tests can check that no unpacked file is left
// behind.
size_t FilesInTempFolder() {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(TempFolder())) {
        (void)e;
        ++n;
    }
    return n;
}

class PathResolverTest : public filestest::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        ASSERT_FALSE(TempFolder().empty());
        ASSERT_EQ(TempFolder().back(), '/');
    }

    // Resolves through resolver_, returning the result and the output text.
    std::pair<int, std::string> Resolve(const char* name, std::string* log = nullptr) {
        char out[1024];
        // Presetting "previous" shows whether a failing lookup left the output alone or cleared
        // it: codes 0, 1 and 2 below leave it, code 3 empties it.
        std::snprintf(out, sizeof out, "previous");
        int r = 0;
        std::string text = CaptureLog([&] { r = resolver_.Resolve(name, out); });
        if (log) *log = text;
        return {r, out};
    }

    void UseArchive(const std::string& bytes) {
        WriteFile("game.gpe", bytes);
        resolver_.Reinitialise("game.gpe");
    }

    PathResolver resolver_;
};

const std::string kTitle = SampleData(3000, 5);
const std::string kMusic = SampleData(20000, 6);

std::vector<ArchiveItem> TwoEntries() {
    return {{"titre.png", StoredForm(kTitle)}, {"Music.OGG", StoredForm(kMusic)}};
}

TEST_F(PathResolverTest, PlainFileWinsAndIsGivenAsRequested) {
    UseArchive(BuildArchive(TwoEntries(), false));
    // The plain file differs in case from the request, yet it wins over the archive entry and no
    // temporary file is made.
    WriteFile("Titre.PNG", "plain");
    auto [r, out] = Resolve("titre.png");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(out, "titre.png");
    EXPECT_STREQ(resolver_.TemporaryPath(), "");
}

TEST_F(PathResolverTest, ServesEntriesWithOffsetsFromTheStartOrTheEnd) {
    for (bool fromEnd : {false, true}) {
        // From the end: the archive is appended to a program file.
        UseArchive(BuildArchive(TwoEntries(), fromEnd, fromEnd ? std::string(777, 'P') : ""));
        // Folder parts before a slash or backslash are ignored and case does not matter; all three
        // requests unpack the same entry.
        for (const char* request : {"gfx\\titre.PNG", "data/TITRE.png", "titre.png"}) {
            auto [r, out] = Resolve(request);
            ASSERT_EQ(r, 1) << request;
            EXPECT_EQ(out.rfind(TempFolder() + "dvl", 0), 0u) << out;
            EXPECT_EQ(out.substr(out.size() - 9), "titre.png");
            EXPECT_EQ(ReadFile(out), kTitle);
            EXPECT_EQ(out, resolver_.TemporaryPath());
        }
        auto [r, out] = Resolve("zik/music.ogg");
        ASSERT_EQ(r, 1);
        EXPECT_EQ(ReadFile(out), kMusic);
    }
}

TEST_F(PathResolverTest, LookingUpTheTemporaryFileAgainKeepsIt) {
    // A loader handed the unpacked path resolves it once more.
    UseArchive(BuildArchive(TwoEntries(), false));
    auto [r, unpacked] = Resolve("titre.png");
    ASSERT_EQ(r, 1);
    // Resolving the temporary path itself returns it unchanged and does not delete it.
    auto [again, out] = Resolve(unpacked.c_str());
    EXPECT_EQ(again, 1);
    EXPECT_EQ(out, unpacked);
    EXPECT_EQ(ReadFile(out), kTitle);
    // Another name deletes it as before.
    Resolve("music.ogg");
    EXPECT_FALSE(testsupport::FileExists(unpacked));
}

TEST_F(PathResolverTest, ReadsAnArchiveWrittenByAnIndependentPacker) {
    // Python's LZO binding packs the entries; offsets count from the end
    // of a file that starts with a program image.
    const char* script =
        "import lzo, struct, sys\n"
        "entries = [(b'Card.png', bytes(range(256)) * 40), (b'empty.txt', b''), (b'son.wav', b'RIFF' * 999)]\n"
        "out = bytearray(b'\\x7fELF' + bytes(1000))\n"
        "places = []\n"
        "for name, data in entries:\n"
        "    stored = struct.pack('<I', len(data)) + lzo.compress(data, 1, False)\n"
        "    places.append((name, len(out), len(stored)))\n"
        "    out += stored\n"
        "directory = len(out)\n"
        "total = directory + sum(1 + len(n) + 8 for n, _, _ in places) + 1 + 7\n"
        "for name, at, size in places:\n"
        "    out += bytes([len(name)]) + name + struct.pack('<ii', at - total, size)\n"
        "out += b'\\0' + b'dvL' + struct.pack('<i', directory - total)\n"
        "assert len(out) == total\n"
        "open(sys.argv[1], 'wb').write(out)\n"
        "for name, data in entries:\n"
        "    open(sys.argv[2] + name.decode(), 'wb').write(data)\n";
    std::filesystem::create_directory("expected");
    // The test needs /usr/bin/python3 with its lzo module, and fails on its status otherwise.
    auto run = testsupport::RunProcess("/usr/bin/python3", {"-c", script, Path("game.gpe"), Path("expected/")});
    ASSERT_EQ(run.status, 0) << run.output;
    resolver_.Reinitialise("game.gpe");
    for (const char* name : {"Card.png", "empty.txt", "son.wav"}) {
        auto [r, out] = Resolve((std::string("cartes/") + name).c_str());
        ASSERT_EQ(r, 1) << name;
        EXPECT_EQ(ReadFile(out), ReadFile(std::string("expected/") + name)) << name;
    }
}

TEST_F(PathResolverTest, HitLogsTheLookupAndTheWriteOfTheTemporaryFile) {
    UseArchive(BuildArchive(TwoEntries(), false));
    std::string log;
    auto [r, out] = Resolve("titre.png", &log);
    ASSERT_EQ(r, 1);
    // The expected lines fix the order: the plain name fails to open, then the temporary path
    // fails a read open before being written.
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "fopen(\"titre.png\", \"rb\") failed.", "GetNoCaseName4Input - bailing out",
                              "fopen(\"" + out + "\", \"rb\") failed.",
                              "internal error: relative pathname and non-matching case sensitivity",
                              "GetNoCaseName4Input - bailing out", "ok, write mode - simply fopen now (1)"}));
}

TEST(ArchiveTempNameTest, LettersComeFromTheLowBytesOfOffsetAndSize) {
    struct Case {
        int32_t offset, size;
        const char* expected;
    } cases[] = {{4660, 1000, "dvlAYtitre.png"}, {100, 37, "dvlWLtitre.png"}, {-100, 5, "dvlAFtitre.png"},
                 {0, 0, "dvlAAtitre.png"}, {255, 25, "dvlVZtitre.png"}, {-1, 256, "dvlVAtitre.png"}};
    for (const Case& c : cases) {
        ArchiveEntry entry;
        std::strcpy(entry.name, "titre.png");
        entry.dataOffset = c.offset;
        entry.storedSize = c.size;
        char name[300];
        MakeArchiveTempName(entry, name, sizeof name);
        EXPECT_STREQ(name, c.expected) << c.offset << " " << c.size;
    }
}

TEST_F(PathResolverTest, TemporaryNameEndToEnd) {
    // The entry at offset 4660 with a stored size of 1000: bytes after the
    // stream's end fill it up, which still unpacks whole.
    std::string plain(5000, 'q');
    std::string stored = StoredForm(plain);
    ASSERT_LT(stored.size(), 1000u);
    // Padding the stored form to 1000 bytes puts trailing bytes after the stream; the 4660-byte
    // prefix places the data at offset 4660, giving the letters AY.
    stored.resize(1000, 'x');
    UseArchive(BuildArchive({{"titre.png", stored}}, false, std::string(4660, 'P')));
    auto [r, out] = Resolve("titre.png");
    ASSERT_EQ(r, 1);
    EXPECT_EQ(out, TempFolder() + "dvlAYtitre.png");
    EXPECT_EQ(ReadFile(out), plain);
}

TEST_F(PathResolverTest, EachLookupDeletesThePreviousTemporaryFile) {
    UseArchive(BuildArchive(TwoEntries(), false));
    size_t before = FilesInTempFolder();
    std::string first = Resolve("titre.png").second;
    ASSERT_TRUE(testsupport::FileExists(first));
    std::string second = Resolve("music.ogg").second;
    EXPECT_FALSE(testsupport::FileExists(first));
    EXPECT_TRUE(testsupport::FileExists(second));
    WriteFile("plain.txt", "x");
    // A plain-file hit also deletes the previous temporary file.
    EXPECT_EQ(Resolve("plain.txt").first, 1);
    EXPECT_FALSE(testsupport::FileExists(second));

    std::string third;
    {
        PathResolver other;
        other.Reinitialise("game.gpe");
        char out[1024];
        CaptureLog([&] { other.Resolve("titre.png", out); });
        third = out;
        ASSERT_TRUE(testsupport::FileExists(third));
    }
    // Destroying the resolver deleted its file, so the folder's count is back to its starting
    // value.
    EXPECT_FALSE(testsupport::FileExists(third));
    EXPECT_EQ(FilesInTempFolder(), before);
}

TEST_F(PathResolverTest, ResolvesInPlace) {
    UseArchive(BuildArchive(TwoEntries(), false));
    // The request and the output share one buffer, so the name must be used before the path is
    // written over it.
    char buffer[1024] = "gfx/Titre.png";
    CaptureLog([&] { EXPECT_EQ(resolver_.Resolve(buffer, buffer), 1); });
    EXPECT_EQ(ReadFile(buffer), kTitle);
    // Room too small for the temporary path: a clean failure.
    char small[24] = "titre.png";
    // The third argument limits the output to 24 bytes, too few for the temporary path, so the
    // result is 0 and the buffer is emptied.
    CaptureLog([&] { EXPECT_EQ(resolver_.Resolve(small, small, sizeof small), 0); });
    EXPECT_STREQ(small, "");
}

TEST_F(PathResolverTest, WrongMagicDisablesTheArchiveQuietly) {
    std::string archive = BuildArchive(TwoEntries(), false);
    // The trailer's last seven bytes are the three magic bytes and the 4-byte directory offset, so
    // size - 7 is the first magic byte.
    archive[archive.size() - 7] = 'X';
    UseArchive(archive);
    std::string log;
    auto [r, out] = Resolve("titre.png", &log);
    // A bad magic fails without a "can't open" line, leaves the output untouched and clears
    // enabled; later lookups then log code 0.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(out, "previous");
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"fopen(\"titre.png\", \"rb\") failed.",
                                                     "GetNoCaseName4Input - bailing out"}));
    EXPECT_EQ(resolver_.enabled, 0);
    Resolve("titre.png", &log);
    EXPECT_EQ(Lines(log).back(), "can't open(0): titre.png");
    // Re-initialising enables it again.
    UseArchive(BuildArchive(TwoEntries(), false));
    EXPECT_EQ(Resolve("titre.png").first, 1);
}

TEST_F(PathResolverTest, MissingOrUnsetArchiveLogsItsLine) {
    std::string log;
    // An empty archive path logs code 2 once and disables the resolver; a missing archive logs
    // code 1 and disables it too.
    resolver_.Reinitialise("");
    EXPECT_EQ(Resolve("a.png", &log), std::make_pair(0, std::string("previous")));
    EXPECT_EQ(Lines(log).back(), "can't open(2): a.png");
    Resolve("a.png", &log);
    EXPECT_EQ(Lines(log).back(), "can't open(0): a.png");

    resolver_.Reinitialise("no-such-archive.gpe");
    EXPECT_EQ(Resolve("a.png", &log), std::make_pair(0, std::string("previous")));
    EXPECT_EQ(Lines(log).back(), "can't open(1): a.png");
    EXPECT_EQ(resolver_.enabled, 0);

    // An empty name fails at once, with an emptied output and nothing logged.
    EXPECT_EQ(Resolve("", &log), std::make_pair(0, std::string("")));
    EXPECT_EQ(log, "");
}

TEST_F(PathResolverTest, FolderAsArchiveFailsEachTime) {
    std::filesystem::create_directory("programdir");
    // A folder cannot be read as an archive. Each lookup fails with code 3, yet the resolver stays
    // enabled.
    resolver_.Reinitialise("programdir");
    std::string log;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Resolve("a.png", &log), std::make_pair(0, std::string("")));
        EXPECT_EQ(Lines(log).back(), "can't open(3): a.png");
    }
    EXPECT_EQ(resolver_.enabled, 1);
}

TEST_F(PathResolverTest, EntryNotInTheArchive) {
    UseArchive(BuildArchive(TwoEntries(), true));
    std::string log;
    EXPECT_EQ(Resolve("other.png", &log), std::make_pair(0, std::string("")));
    EXPECT_EQ(Lines(log).back(), "can't open(3): other.png");
    EXPECT_EQ(resolver_.enabled, 1);
}

// Damaged and hostile archives: each lookup fails with the archive failure
// line, leaves no temporary file and nothing for the sanitizers.
struct DamageCase {
    const char* what;
    std::function<std::string()> build;
};

// Overwrites the four bytes at at with v in little-endian order.
void SetLe32(std::string& s, size_t at, int32_t v) {
    std::string le;
    filestest::PutLe32(le, v);
    s.replace(at, 4, le);
}

// Position of the first directory entry's data offset in an archive built
// from start offsets with one entry named n bytes long.
size_t FirstEntryFields(const std::string& archive, size_t nameLength) {
    // The trailer's last four bytes are read in host order, which matches the little-endian
    // archive on little-endian hosts. These archives use start offsets, so dir indexes the
    // directory directly.
    int32_t dir;
    std::memcpy(&dir, archive.data() + archive.size() - 4, 4);
    // Skips the name length byte and the name; the stored size follows four bytes after the
    // returned position.
    return static_cast<size_t>(dir) + 1 + nameLength;
}

std::string OneEntry(const std::string& stored, bool fromEnd = false) {
    return BuildArchive({{"titre.png", stored}}, fromEnd, "prefix");
}

const std::vector<DamageCase>& DamageCases() {
    // The cases are built once, and each lambda returns a fresh archive, so no case can affect
    // another.
    static const std::vector<DamageCase> cases = {
        {"shorter than a trailer", [] { return std::string("dvL\x01"); }},
        {"directory offset past the end",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, a.size() - 4, 1 << 30); return a; }},
        {"directory offset inside the trailer",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, a.size() - 4, static_cast<int32_t>(a.size() - 5)); return a; }},
        {"negative directory offset before the start",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, a.size() - 4, -(1 << 30)); return a; }},
        {"most negative directory offset",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, a.size() - 4, INT32_MIN); return a; }},
        {"stored size 0",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, FirstEntryFields(a, 9) + 4, 0); return a; }},
        {"stored size 3",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, FirstEntryFields(a, 9) + 4, 3); return a; }},
        {"negative stored size",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, FirstEntryFields(a, 9) + 4, -50); return a; }},
        {"stored size past the end",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, FirstEntryFields(a, 9) + 4, INT32_MAX); return a; }},
        {"negative data offset from the start",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, FirstEntryFields(a, 9), -4); return a; }},
        {"data offset past the end",
         [] { auto a = OneEntry(StoredForm(kTitle)); SetLe32(a, FirstEntryFields(a, 9), INT32_MAX - 2); return a; }},
        {"data offset from the end before the start",
         [] {
             auto a = OneEntry(StoredForm(kTitle), true);
             int32_t dir;
             std::memcpy(&dir, a.data() + a.size() - 4, 4);
             // dir is negative in an end-relative archive, so a.size() + dir is the directory's
             // position, and + 1 + 9 reaches the data offset.
             SetLe32(a, a.size() + dir + 1 + 9, INT32_MIN);
             return a;
         }},
        {"directory without its end",
         [] {
             std::string a = "prefix" + StoredForm(kTitle);
             // One record, for "other" at offset 6 with size 10, followed directly by the magic
             // with no zero byte to end the directory.
             std::string dir = std::string(1, 5) + "other";
             filestest::PutLe32(dir, 6);
             filestest::PutLe32(dir, 10);
             int32_t at = static_cast<int32_t>(a.size());
             a += dir + "dvL";
             filestest::PutLe32(a, at);
             return a;
         }},
        {"damaged stream",
         [] {
             std::string stored = StoredForm(kTitle);
             // Starting at byte 10 leaves the 4-byte length field intact, so only the stream is
             // damaged.
             for (size_t i = 10; i < stored.size(); i += 7) stored[i] = static_cast<char>(stored[i] ^ 0x5A);
             return OneEntry(stored);
         }},
        {"stream cut short", [] { std::string s = StoredForm(kTitle); return OneEntry(s.substr(0, s.size() / 2)); }},
        {"length field beyond the cap",
         [] { std::string s = StoredForm(kTitle); SetLe32(s, 0, 0x7FFFFFFF); return OneEntry(s); }},
        {"length field above the stream's output",
         [] { std::string s = StoredForm(kTitle); SetLe32(s, 0, 100); return OneEntry(s); }},
        {"first entry of the name damaged, a good one after it",
         [] {
             std::string bad = StoredForm(kTitle);
             bad[6] = static_cast<char>(0xFF);
             bad[7] = static_cast<char>(0xFF);
             // The uppercase entry matches first and is cut to 8 bytes. The expected failure shows
             // that no later matching entry is tried.
             return BuildArchive({{"TITRE.PNG", bad.substr(0, 8)}, {"titre.png", StoredForm(kTitle)}}, false);
         }},
    };
    return cases;
}

TEST_F(PathResolverTest, DamagedArchivesFailCleanly) {
    size_t before = FilesInTempFolder();
    for (const DamageCase& c : DamageCases()) {
        UseArchive(c.build());
        std::string log;
        // Each damaged archive fails with code 3 and an emptied output, and keeps the resolver
        // enabled, unlike a wrong magic.
        EXPECT_EQ(Resolve("titre.png", &log), std::make_pair(0, std::string(""))) << c.what;
        EXPECT_EQ(Lines(log).back(), "can't open(3): titre.png") << c.what;
        EXPECT_EQ(FilesInTempFolder(), before) << c.what;
        EXPECT_EQ(resolver_.enabled, 1) << c.what;
    }
}

TEST_F(PathResolverTest, NamesThatCouldLeaveTheFolderNeverMatch) {
    std::string stored = StoredForm(kTitle);
    // The entries try folder parts, dot names and an embedded NUL; only good.png is an ordinary
    // name.
    UseArchive(BuildArchive({{"..", stored},
                             {".", stored},
                             {"up/x.png", stored},
                             {"up\\y.png", stored},
                             {std::string("z.png\0.png", 10), stored},
                             {"good.png", stored}},
                            false));
    // "up/x.png" is reduced to x.png before matching, and no entry holds exactly that name, so it
    // fails like "x.png".
    for (const char* request : {"x.png", "up/x.png", "y.png", "z.png"}) {
        std::string log;
        EXPECT_EQ(Resolve(request, &log).first, 0) << request;
    }
    EXPECT_EQ(Resolve("good.png").first, 1);
    // ".." and "." as plain names open as folders; in the archive they are
    // never entries.
    FILE* f = std::fopen("game.gpe", "rb");
    ASSERT_NE(f, nullptr);
    ArchiveEntry entry;
    // FindArchiveEntry matches ignoring case and copies the stored spelling into entry.name.
    EXPECT_EQ(FindArchiveEntry(f, "..", entry), ArchiveStatus::Failed);
    EXPECT_EQ(FindArchiveEntry(f, ".", entry), ArchiveStatus::Failed);
    EXPECT_EQ(FindArchiveEntry(f, "GOOD.png", entry), ArchiveStatus::Found);
    EXPECT_STREQ(entry.name, "good.png");
    std::fclose(f);
}

TEST_F(PathResolverTest, RandomlyDamagedArchivesNeverCrash) {
    std::string good = BuildArchive(TwoEntries(), true, "program");
    uint32_t x = 99;
    for (int round = 0; round < 300; ++round) {
        std::string a = good;
        for (int k = 0; k < 1 + round % 5; ++k) {
            // A fixed seed makes the 300 rounds repeat exactly. Each round changes 1 to 5 bytes:
            // about one change in four lands anywhere, and the rest land in the last 60 bytes.
            x = x * 1664525u + 1013904223u;
            // Damage mostly the directory and trailer, sometimes the data.
            size_t at = (x >> 8) % 4 == 0 ? (x >> 12) % a.size() : a.size() - 1 - (x >> 12) % 60;
            a[at] = static_cast<char>(x >> 24);
        }
        UseArchive(a);
        auto [r, out] = Resolve(round % 2 ? "titre.png" : "music.ogg");
        // Only hits are checked, and a hit must leave its unpacked file in place.
        if (r == 1) {
            EXPECT_TRUE(testsupport::FileExists(out));
        }
    }
}

TEST_F(PathResolverTest, SetArchivePathsReinitialisesBoth) {
    UseArchive(BuildArchive(TwoEntries(), false));
    PathResolver general, music;
    g_generalResolver = &general;
    g_musicResolver = &music;
    general.enabled = 0;
    char out[1024];
    // archivePath is set directly, without Reinitialise, and lookups still read that archive.
    std::strcpy(music.archivePath, "game.gpe");
    CaptureLog([&] { ASSERT_EQ(music.Resolve("music.ogg", out), 1); });
    std::string temporary = out;
    // The first path goes to the general resolver and re-enables it. The second, empty, goes to
    // the music resolver, whose temporary file is deleted.
    SetArchivePaths(StringValue("game.gpe"), StringValue(""));
    EXPECT_EQ(general.enabled, 1);
    EXPECT_STREQ(general.archivePath, "game.gpe");
    EXPECT_STREQ(music.archivePath, "");
    EXPECT_FALSE(testsupport::FileExists(temporary));
    // Both globals point at locals, so they are cleared before these objects go out of scope.
    g_generalResolver = nullptr;
    g_musicResolver = nullptr;
}

}  // namespace
