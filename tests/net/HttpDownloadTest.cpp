/*
 * Tests a download routine that sends an HTTP/1.0 GET and writes the response body to a file,
 * using a one-connection local server that plays a scripted reply in separate pieces. Most tests
 * check three things: the return value (1 for success, 0 for failure), the file's final contents,
 * and the directory listing, so that a failed download leaves neither a changed file nor a stray
 * extra entry. Several tests also check that the network library's reference count is back to its
 * starting value.
 */
#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <string>

#include "HttpTestServer.h"
#include "core/StringValue.h"
#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"
#include "net/HttpDownload.h"
#include "net/HttpHeaderEnd.h"
#include "support/LoopbackPair.h"
#include "support/TestSupport.h"

namespace {

using testsupport::HttpTestServer;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::FileExists;
using testsupport::WriteFile;

// Returns an empty set when the folder cannot be opened, so a missing directory compares unequal
// to any expected listing.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

// The exact bytes the server must receive; note "Host:" with no space after the colon.
std::string ExpectedRequest(const std::string& host, const std::string& path) {
    return "GET " + path + " HTTP/1.0\r\nHost:" + host + "\r\nAccept: */*\r\nUser-Agent: Quorvex game\r\n\r\n";
}

// A port on 127.0.0.1 where nobody listens.
int UnusedPort() {
    // Binding to port 0 lets the system pick a free loopback port. Closing the socket without
    // listening leaves that port with nobody accepting, so a connect there is refused.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

std::string BinaryBody(size_t size) {
    std::string body(size, '\0');
    // Spreads byte values so the body holds NUL, CR and LF. For example, i=1 gives 131 and i=7
    // gives (917+1)&0xFF = 150. A body cut short or shifted at the header end would then show up
    // in the comparison.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return body;
}

// The line-feed count is passed by reference so it carries from one block to the next. CRs between
// line feeds do not reset it, as the third header shows ("\n\r\r\n" still ends the header). Once
// the count reaches 2, the returned offset is where the body starts.
TEST(HttpHeaderEnd, CountCarriesAcrossEverySplit) {
    const std::string body = "\r\nBODY\n\n\rtail";
    for (const std::string header : {"HTTP/1.0 200 OK\r\nA: b\r\n\r\n", "HTTP/1.0 200 OK\nA: b\n\n",
                                     "HTTP/1.0 200 OK\r\nA: b\n\r\r\n"}) {
        std::string response = header + body;
        for (size_t split = 0; split <= response.size(); ++split) {
            int lineFeeds = 0;
            std::string written;
            for (const std::string& block : {response.substr(0, split), response.substr(split)}) {
                // A second block is not scanned once the header has ended; all of it is body, from
                // offset 0.
                size_t start = lineFeeds < 2 ? ScanForHeaderEnd(lineFeeds, block.data(), block.size()) : 0;
                if (lineFeeds >= 2) written += block.substr(start);
            }
            EXPECT_EQ(written, body) << "split at " << split << " of " << header.size();
        }
    }
    // When no header end is found, the whole block is consumed (6 of 6 bytes). The trailing 'c'
    // resets the count, so the earlier single line feeds leave it at 0.
    int lineFeeds = 0;
    EXPECT_EQ(ScanForHeaderEnd(lineFeeds, "a\nb\r\nc", 6), 6u);
    EXPECT_EQ(lineFeeds, 0);
}

TEST(HttpDownload, SendsTheRequestAndWritesTheBodyExactly) {
    TempDir dir;
    std::string body = BinaryBody(20000);
    HttpTestServer server({{"HTTP/1.0 200 OK\r\nContent-Type: x\r\n\r\n" + body}});
    ASSERT_GT(server.Port(), 0);
    std::string file = dir.File("out.bin");
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/dir/a.bin?x=1", server.Port(), file.c_str()), 1);
    server.Finish();
    EXPECT_EQ(server.Request(), ExpectedRequest("127.0.0.1", "/dir/a.bin?x=1"));
    EXPECT_EQ(ReadFile(file), body);
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"out.bin"});
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

// The 404 body is still written and the call returns 1.0, so the status code does not decide
// success.
TEST(HttpDownload, CommandResolvesLocalhostAndTakesThePortModulo65536) {
    TempDir dir;
    HttpTestServer server({{"HTTP/1.0 404 Not Found\n\n", "error page"}});
    ASSERT_GT(server.Port(), 0);
    std::string file = dir.File("page.html");
    // For example, port 40000 gives 105536.75. Dropping the fraction and taking the value modulo
    // 65536 yields 40000 again.
    double port = server.Port() + 65536.0 + 0.75;
    EXPECT_EQ(DownloadUrlToFile(StringValue("localhost"), StringValue("/"), port, StringValue(file.c_str())), 1.0);
    server.Finish();
    EXPECT_EQ(server.Request(), ExpectedRequest("localhost", "/"));
    EXPECT_EQ(ReadFile(file), "error page");
}

TEST(HttpDownload, HeaderEndSplitAcrossReadsAtEveryPosition) {
    TempDir dir;
    const std::string body = "\r\n\nbody\r\n\r\nmore";
    for (const std::string header : {"HTTP/1.0 200 OK\r\nServer: t\r\n\r\n", "HTTP/1.0 200 OK\nServer: t\n\n"}) {
        std::string response = header + body;
        // Splits from four bytes before the end of the header to two bytes into the body, so the
        // blank line is divided in every possible way.
        for (size_t split = header.size() - 4; split <= header.size() + 2; ++split) {
            HttpTestServer server({{response.substr(0, split), response.substr(split)}});
            ASSERT_GT(server.Port(), 0);
            std::string file = dir.File("split.txt");
            EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/s", server.Port(), file.c_str()), 1);
            EXPECT_EQ(ReadFile(file), body) << "split at " << split << " of " << header.size();
        }
    }
}

TEST(HttpDownload, ServerClosingBeforeTheHeaderEndsFailsAndLeavesTheFileAlone) {
    TempDir dir;
    std::string file = dir.File("keep.txt");
    WriteFile(file, "old contents");
    // The three inputs are: no bytes at all, only the status line, and a header whose blank line
    // lacks its final LF. None of them reaches two line feeds.
    for (const std::string partial : {"", "HTTP/1.0 200 OK\r\n", "HTTP/1.0 200 OK\r\nA: b\r\n\r"}) {
        HttpTestServer server({{partial}});
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), file.c_str()), 0);
        EXPECT_EQ(ReadFile(file), "old contents");
        EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"keep.txt"});
    }
}

// Each failure must leave "old contents" and exactly one directory entry, so any temporary file
// has to be removed.
TEST(HttpDownload, FailuresKeepTheOldFile) {
    TempDir dir;
    std::string file = dir.File("keep.txt");
    WriteFile(file, "old contents");
    // Nobody listening.
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", UnusedPort(), file.c_str()), 0);
    // A name that does not resolve.
    EXPECT_EQ(HttpGetToFile(nullptr, "", "/", UnusedPort(), file.c_str()), 0);
    // The connection is reset in the middle of the body.
    {
        // With reset set, the server closes with linger off after sending, so the client sees a
        // reset instead of a clean end of stream.
        HttpTestServer::Script script{{"HTTP/1.0 200 OK\r\n\r\npartial body"}};
        script.reset = true;
        HttpTestServer server(script);
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), file.c_str()), 0);
    }
    EXPECT_EQ(ReadFile(file), "old contents");
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"keep.txt"});
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

TEST(HttpDownload, RequestLongerThanItsBufferIsRefused) {
    TempDir dir;
    std::string file = dir.File("long.txt");
    const std::string host = "127.0.0.1";
    // Host (9 bytes) plus path (4023 bytes) makes 4032 bytes, the longest pair the call accepts.
    // The second case adds one more 'p' and must be refused.
    std::string fits = "/" + std::string(4032 - host.size() - 1, 'p');
    {
        HttpTestServer server({{"HTTP/1.0 200 OK\r\n\r\nlong"}});
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(HttpGetToFile(nullptr, host.c_str(), fits.c_str(), server.Port(), file.c_str()), 1);
        server.Finish();
        EXPECT_EQ(server.Request(), ExpectedRequest(host, fits));
        EXPECT_EQ(ReadFile(file), "long");
    }
    HttpTestServer::Script script{{"HTTP/1.0 200 OK\r\n\r\nnew"}};
    // The short accept wait lets Finish return quickly, because a refused request never connects.
    script.acceptTimeoutMs = 300;
    HttpTestServer server(script);
    ASSERT_GT(server.Port(), 0);
    std::string tooLong = fits + "p";
    EXPECT_EQ(HttpGetToFile(nullptr, host.c_str(), tooLong.c_str(), server.Port(), file.c_str()), 0);
    server.Finish();
    EXPECT_FALSE(server.Accepted());
    EXPECT_EQ(ReadFile(file), "long");
}

TEST(HttpDownload, ServerThatNeverAnswersRunsIntoTheIdleTimeout) {
    TempDir dir;
    std::string file = dir.File("keep.txt");
    WriteFile(file, "old contents");
    for (const std::string partial : {"", "HTTP/1.0 200 OK\r\n\r\nbody so far"}) {
        HttpTestServer::Script script{{partial}};
        script.holdOpenMs = 3000;
        HttpTestServer server(script);
        ASSERT_GT(server.Port(), 0);
        // The 200 ms limit is well below the 3000 ms the server stays silent. The call therefore
        // fails both before the header and in the middle of the body.
        EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), file.c_str(), {200}), 0);
        EXPECT_EQ(ReadFile(file), "old contents");
    }
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"keep.txt"});
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

// The three header sizes are exactly the cap, one byte over it, and eight times it. Only the first
// may succeed.
TEST(HttpDownload, HeaderIsTakenUpToItsCapAndNoFurther) {
    TempDir dir;
    std::string file = dir.File("keep.txt");
    const std::string status = "HTTP/1.0 200 OK\r\n";
    const std::string end = "\r\n";
    // Header lines of 64 bytes (with their line end) up to a given size.
    auto padding = [](size_t size) {
        std::string lines;
        while (lines.size() + 64 <= size) lines += "X-Pad: " + std::string(55, 'p') + "\r\n";
        return lines + std::string(size - lines.size(), 'q');
    };
    const struct {
        size_t headerSize;  // status line, fields and the blank line
        int result;
    } cases[] = {{kMaxResponseHeaderBytes, 1}, {kMaxResponseHeaderBytes + 1, 0}, {8 * kMaxResponseHeaderBytes, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headerSize);
        WriteFile(file, "old contents");
        // Subtracts the status line (17 bytes), the final "\r\n" and the blank line's "\r\n". For
        // example, a size of 100 leaves 79 bytes: one 64-byte line plus 15 'q' bytes.
        std::string fields = padding(c.headerSize - status.size() - end.size() - 2);
        HttpTestServer server({{status + fields + "\r\n" + end + "body"}});
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), file.c_str()), c.result);
        EXPECT_EQ(ReadFile(file), c.result == 1 ? "body" : "old contents");
    }
    // A header without an end, sent for ever.
    WriteFile(file, "old contents");
    HttpTestServer::Script endless{{status}};
    // Each 1024-byte piece is exactly 16 full 64-byte lines, so the joined pieces never contain a
    // blank line. They total about 4 MB, far past the cap.
    for (int i = 0; i < 4000; ++i) endless.pieces.push_back(padding(1024));
    HttpTestServer server(endless);
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), file.c_str()), 0);
    EXPECT_EQ(ReadFile(file), "old contents");
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

TEST(HttpDownload, ServerThatDripsRunsIntoTheDeadline) {
    TempDir dir;
    std::string file = dir.File("keep.txt");
    WriteFile(file, "old contents");
    // A byte every 15 ms keeps every wait short; only the deadline ends it.
    HttpTestServer::Script script;
    // The server pauses 15 ms after each one-byte piece, so sending takes about 30 s. No wait
    // between bytes exceeds the idle limit, so only the 300 ms deadline can end the call.
    for (char c : std::string("HTTP/1.0 200 OK\r\n\r\n") + std::string(2000, 'd')) script.pieces.push_back(std::string(1, c));
    HttpTestServer server(script);
    ASSERT_GT(server.Port(), 0);
    DownloadTimeLimits limits;
    limits.deadlineMs = 300;
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), file.c_str(), limits), 0);
    EXPECT_EQ(ReadFile(file), "old contents");
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"keep.txt"});
}

// Each case contains a CR, LF, space, tab or DEL character, or a null pointer, any of which would
// alter the request line. The server must never see a connection.
TEST(HttpDownload, HostOrPathThatWouldChangeTheRequestIsRefusedBeforeConnecting) {
    TempDir dir;
    std::string file = dir.File("x.txt");
    const struct {
        const char* host;
        const char* path;
    } cases[] = {{"127.0.0.1", "/a HTTP/1.0\r\nX-Injected: 1\r\n\r\nGET /b"},
                 {"127.0.0.1\r\nX: y", "/"},
                 {"127.0.0.1", "/with space"},
                 {"127.0.0.1", "/tab\there"},
                 {"127.0.0.1", "/line\nfeed"},
                 {"127.0.0.1", "/del\x7f"},
                 {"127.0.0.1", nullptr},
                 {nullptr, "/"}};
    for (const auto& c : cases) {
        HttpTestServer::Script script{{"HTTP/1.0 200 OK\r\n\r\nnew"}};
        script.acceptTimeoutMs = 200;
        HttpTestServer server(script);
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(HttpGetToFile(nullptr, c.host, c.path, server.Port(), file.c_str()), 0);
        server.Finish();
        EXPECT_FALSE(server.Accepted()) << (c.path ? c.path : "(null path)");
    }
    HttpTestServer::Script script{{"HTTP/1.0 200 OK\r\n\r\nnew"}};
    script.acceptTimeoutMs = 200;
    HttpTestServer server(script);
    // A null file name also fails, and no file is created.
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), nullptr), 0);
    EXPECT_FALSE(FileExists(file));
}

// The download matches the existing name regardless of case and writes over "Data.TXT" instead of
// adding "data.txt".
TEST(HttpDownload, NameDifferingInCaseRewritesTheExistingFile) {
    TempDir dir;
    WriteFile(dir.File("Data.TXT"), "old");
    HttpTestServer server({{"HTTP/1.0 200 OK\r\n\r\nnew data"}});
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), dir.File("data.txt").c_str()), 1);
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"Data.TXT"});
    EXPECT_EQ(ReadFile(dir.File("Data.TXT")), "new data");
}

// nlInit here stands in for a running session's reference, and the adopted descriptor is that
// session's socket. Neither a successful nor a failed download may drop the count below 1 or close
// the socket.
TEST(HttpDownload, TakesAndGivesBackOneLibraryReference) {
    TempDir dir;
    testsupport::LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    ASSERT_TRUE(nlInit());  // as a running session holds it
    int32_t sessionSocket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    ASSERT_GE(sessionSocket, 0);
    {
        HttpTestServer server({{"HTTP/1.0 200 OK\r\n\r\nx"}});
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", server.Port(), dir.File("x").c_str()), 1);
    }
    EXPECT_EQ(HttpGetToFile(nullptr, "127.0.0.1", "/", UnusedPort(), dir.File("y").c_str()), 0);
    // Both downloads took a reference and gave it back.
    EXPECT_EQ(hawknl::ReferenceCount(), 1);
    EXPECT_EQ(nlWrite(sessionSocket, "ok", 2), 2);  // the session's socket survived
    EXPECT_TRUE(hawknl::OptionEnabled(NL_BLOCKING_IO));
    nlShutdown();
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
    // The peer sees "NL", a two-byte length of 2, and then the payload "ok".
    EXPECT_EQ(pair.ReadAllAtPeer(), std::string("NL\0\2ok", 6));
    // Once nlShutdown has brought the count to zero, a fresh start reports the blocking option as
    // off, even though it was on while the reference was held.
    ASSERT_TRUE(nlInit());  // a full start switches the options off again
    EXPECT_FALSE(hawknl::OptionEnabled(NL_BLOCKING_IO));
    nlShutdown();
}

}  // namespace
