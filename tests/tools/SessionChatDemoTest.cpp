// The session chat demo run as its users run it: a host (Alice) and a
// joiner (Bob) on 127.0.0.1, lines typed on their standard input, what they
// show read from their output.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/PipedProgram.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bound of every wait for what a test checks (ms): a wait ends as soon as
// it comes; only a faulty demo takes this long.
constexpr int kWaitMs = 20000;

long MsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A port no socket of this machine has now (the system's choice).
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// A demo program with its standard input and its output (standard output
// and error) on pipes; killed by its process id when the object goes.
class ChatProgram {
public:
    ChatProgram(const std::string& program, const std::vector<std::string>& args) : program_(program, args, true) {}

    // Writes the bytes as they are, in one write; whether they all went.
    [[nodiscard]] bool Type(const std::string& text) { return program_.Write(text); }
    void EndInput() { program_.EndInput(); }
    // Stops the program (SIGSTOP) or lets it go on (SIGCONT); whether the
    // signal went.
    [[nodiscard]] bool Pause(bool paused) { return program_.Pause(paused); }

    // The first line not yet taken that contains part, and the lines before
    // it are taken too; "" (nothing taken) when none came within timeoutMs
    // or the output ended without one.
    std::string WaitForLine(const std::string& part, int timeoutMs = kWaitMs) {
        Clock::time_point start = Clock::now();
        for (size_t seen = next_;; ++seen) {
            while (seen == lines_.size())
                if (!ReadLine(timeoutMs - MsSince(start))) return "";
            if (lines_[seen].find(part) != std::string::npos) {
                next_ = seen + 1;
                return lines_[seen];
            }
        }
    }
    // Whether the program ended within timeoutMs (its output read
    // meanwhile); then its exit status is Status().
    bool WaitForEnd(int timeoutMs = kWaitMs) {
        Clock::time_point start = Clock::now();
        while (ReadLine(timeoutMs - MsSince(start))) {
        }
        if (!program_.OutputEnded()) return false;
        // The output ends as the program does; its exit follows at once.
        const long left = timeoutMs - MsSince(start);
        status_ = program_.Wait(static_cast<int>(left > 0 ? left : 0));
        return status_ >= 0;
    }
    int Status() const { return status_; }
    // Sends the program a signal (none once WaitForEnd has reaped it);
    // whether it went.
    [[nodiscard]] bool Signal(int number) { return program_.Signal(number); }
    // Every whole line the program has written so far.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    // Reads the next line of the program's output within timeoutMs: false
    // when none came in time or its output has ended.
    bool ReadLine(long timeoutMs) {
        std::string line;
        if (!program_.ReadLine(line, static_cast<int>(timeoutMs > 0 ? timeoutMs : 0))) return false;
        lines_.push_back(line);
        return true;
    }

    testsupport::PipedProgram program_;
    int status_ = -1;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

// The player id in a demo's "you are player ID; ..." line.
std::string PlayerIdIn(const std::string& youAreLine) {
    const std::string before = "you are player ";
    size_t start = youAreLine.find(before);
    if (start == std::string::npos) return "";
    start += before.size();
    return youAreLine.substr(start, youAreLine.find(';', start) - start);
}

// A session client that is not a chat demo (the session tests' peer
// program): it registers a player of any name and sends what the test
// tells it, announcements or not.
class SessionClient {
public:
    // Joins the session on 127.0.0.1 at port; Joined() tells whether that
    // worked.
    explicit SessionClient(const std::string& port) : peer_(GP2X_SESSION_PEER_PATH, {}) {
        joined_ = Ask("join 127.0.0.1 " + port) == "1";
    }
    bool Joined() const { return joined_; }
    // One command line of the peer program and its answer line.
    std::string Ask(const std::string& command) {
        return peer_.Type(command + "\n") ? peer_.WaitForLine("") : "<not sent>";
    }
    // Creates a player of that name: its id, "-1" when none came.
    std::string Create(const std::string& name) { return id_ = Ask("create " + name); }
    // Sends text from the player created last to everybody; whether it went.
    bool Say(const std::string& text) { return Ask("send " + id_ + " 0 " + text) == "1"; }
    // Ends the session as a program's end does (its players are removed);
    // whether the program ended.
    bool Leave() {
        return peer_.Type("quit\n") && peer_.WaitForEnd();
    }
    // Asks the host's player count, 10 ms apart, until it is count or
    // kWaitMs have passed: the count last answered.
    std::string WaitForCount(const std::string& count) {
        const Clock::time_point start = Clock::now();
        std::string answer = Ask("count");
        while (answer != count && MsSince(start) < kWaitMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            answer = Ask("count");
        }
        return answer;
    }

private:
    ChatProgram peer_;
    bool joined_ = false;
    std::string id_ = "-1";
};

// A host of that name on a free port (another one when it was taken
// meanwhile), once it has shown its player id: null when none started,
// else with port and id set.
std::unique_ptr<ChatProgram> StartHost(const std::string& name, std::string& port, std::string& id) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = std::to_string(FreePort());
        auto host = std::make_unique<ChatProgram>(GP2X_CHAT_HOST_PATH, std::vector<std::string>{port, name});
        id = PlayerIdIn(host->WaitForLine("you are player"));
        if (!id.empty()) return host;
    }
    return nullptr;
}

// A joiner of that name at port on 127.0.0.1, once it has shown its player
// id: with id set, "" when it did not join.
std::unique_ptr<ChatProgram> StartJoiner(const std::string& port, const std::string& name, std::string& id) {
    auto joiner =
        std::make_unique<ChatProgram>(GP2X_CHAT_JOIN_PATH, std::vector<std::string>{"127.0.0.1", port, name});
    id = PlayerIdIn(joiner->WaitForLine("you are player"));
    return joiner;
}

class SessionChatDemoTest : public ::testing::Test {
protected:
    // Alice hosts; Bob joins.
    void SetUp() override {
        host_ = StartHost("Alice", port_, alice_);
        ASSERT_TRUE(host_) << "no host started";
        join_ = StartJoiner(port_, "Bob", bob_);
        ASSERT_NE(bob_, "") << "Bob did not join";
    }

    std::string port_;
    std::unique_ptr<ChatProgram> host_;
    std::unique_ptr<ChatProgram> join_;
    // Alice's and Bob's player ids.
    std::string alice_;
    std::string bob_;
};

// Alice learns Bob's name from the host as she learns of him (his join);
// she then shows his line and his leaving only once he has left (she is
// stopped meanwhile), when the host no longer knows his id.
TEST_F(SessionChatDemoTest, ShowsALineWithItsWritersNameAlsoWhenTheWriterQuitRightAfter) {
    EXPECT_EQ(host_->WaitForLine("has joined"), "* " + bob_ + " Bob has joined");
    ASSERT_TRUE(host_->Pause(true));
    ASSERT_TRUE(join_->Type("bye\n/quit\n"));
    join_->EndInput();
    ASSERT_TRUE(join_->WaitForEnd());
    ASSERT_TRUE(host_->Pause(false));
    EXPECT_EQ(host_->WaitForLine("bye"), "<" + bob_ + " Bob> bye");
    EXPECT_EQ(host_->WaitForLine("has left"), "* " + bob_ + " Bob has left");
    ASSERT_TRUE(host_->Type("/quit\n"));
    ASSERT_TRUE(host_->WaitForEnd());
    EXPECT_EQ(host_->Status(), 0);
}

// Control characters of a line (carriage return, escape, U+009B in UTF-8
// and as a lone byte) are shown as \xNN, so the line cannot overwrite its
// own start and pass for Alice's. (SessionChatShownTextTest.cpp has every
// kind of byte.)
TEST_F(SessionChatDemoTest, ShowsALinesControlCharactersAsEscapesOnOneLine) {
    ASSERT_TRUE(join_->Type("hi\r<" + alice_ + " Alice> forged\x1b[2K \xc2\x9b" "31m \x9b" "0m\n"));
    EXPECT_EQ(host_->WaitForLine("hi"),
              "<" + bob_ + " Bob> hi\\x0d<" + alice_ + " Alice> forged\\x1b[2K \\xc2\\x9b31m \\x9b0m");
}

// A typed line that cannot go as it is, is not sent, and Bob is told why:
// one that starts as an announcement does (byte 0x01), one with a zero
// byte (the session would cut it there), one longer than a message holds.
// A line of exactly that length goes.
TEST_F(SessionChatDemoTest, RefusesTypedLinesThatCannotBeSentAsTheyAre) {
    struct Case {
        std::string line;
        std::string refusal;
    };
    const Case cases[] = {
        {"\x01joined", "(not sent: a line cannot start with byte 0x01)"},
        {std::string("before\0after", 12), "(not sent: a line cannot hold a zero byte)"},
        {std::string(1025, 'x'), "(not sent: a line holds at most 1024 bytes, this one 1025)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(join_->Type(c.line + "\n"));
        EXPECT_EQ(join_->WaitForLine("not sent"), c.refusal);
    }
    ASSERT_TRUE(join_->Type(std::string(1024, 'y') + "\nlast\n"));
    EXPECT_EQ(host_->WaitForLine("> "), "<" + bob_ + " Bob> " + std::string(1024, 'y'));
    EXPECT_EQ(host_->WaitForLine("> "), "<" + bob_ + " Bob> last");
}

// Once Alice has shown Bob's join, Bob sends 300 long lines and leaves.
// Alice's output is not read meanwhile, so she stops once the pipe is full
// (64 KB) with the rest still to show, as on a slow terminal; her /quit
// then ends her at once, without showing the rest first (a loop that shows
// the whole queue before it reads input shows all 300).
TEST_F(SessionChatDemoTest, QuitsAtOnceWithLinesOfAPlayerWhoHasLeftStillToShow) {
    constexpr int kLines = 300;
    ASSERT_NE(host_->WaitForLine("has joined"), "");
    const std::string filler(500, 'f');
    std::string typed;
    for (int i = 0; i < kLines; ++i) typed += "line " + std::to_string(i) + " " + filler + "\n";
    ASSERT_TRUE(join_->Type(typed + "/quit\n"));
    join_->EndInput();
    ASSERT_TRUE(join_->WaitForEnd());
    ASSERT_NE(host_->WaitForLine("line 0 "), "");
    Clock::time_point quit = Clock::now();
    ASSERT_TRUE(host_->Type("/quit\n"));
    ASSERT_TRUE(host_->WaitForEnd()) << "still running " << MsSince(quit) << " ms after its /quit";
    // Measured 2 to 4 ms, with 113 lines shown in all.
    EXPECT_LT(MsSince(quit), 500);
    EXPECT_EQ(host_->Status(), 0);
    // Every line shown, Bob's with his name.
    int shown = 0;
    std::string notBobs;
    for (const std::string& line : host_->Lines()) {
        if (line.rfind("<", 0) != 0) continue;
        ++shown;
        if (line.rfind("<" + bob_ + " Bob> line ", 0) != 0 && notBobs.empty()) notBobs = line;
    }
    EXPECT_EQ(notBobs, "");
    EXPECT_LT(shown, kLines) << "every line was shown before the /quit was read";
}

// Four session clients that announce nothing each send a line and leave
// while Bob is stopped. When he goes on, the host no longer lists them:
// their lines are shown at once by their ids alone, without waiting for
// names the host would not give (2.5 s each), and /quit then ends Bob at
// once.
TEST_F(SessionChatDemoTest, ShowsAtOnceByTheirIdsTheLinesOfClientsThatLeftUnannounced) {
    constexpr int kClients = 4;
    SessionClient watcher(port_);
    ASSERT_TRUE(watcher.Joined());
    ASSERT_TRUE(join_->Pause(true));
    std::vector<std::string> ids;
    for (int i = 0; i < kClients; ++i) {
        SessionClient client(port_);
        ASSERT_TRUE(client.Joined());
        ids.push_back(client.Create("Carol" + std::to_string(i)));
        ASSERT_TRUE(client.Say("from client " + std::to_string(i)));
        ASSERT_TRUE(client.Leave());
    }
    // The host has taken their removals once it lists Alice and Bob alone.
    ASSERT_EQ(watcher.WaitForCount("2"), "2");
    ASSERT_TRUE(join_->Pause(false));
    Clock::time_point resumed = Clock::now();
    for (int i = 0; i < kClients; ++i) {
        std::string text = "from client " + std::to_string(i);
        EXPECT_EQ(join_->WaitForLine(text), "<" + ids[i] + "> " + text);
    }
    // Measured 2 to 57 ms (Bob's wait for input, 50 ms, comes first); a
    // wait for a name of an id the host no longer lists takes 2.5 s.
    EXPECT_LT(MsSince(resumed), 1000);
    Clock::time_point quit = Clock::now();
    ASSERT_TRUE(join_->Type("/quit\n"));
    ASSERT_TRUE(join_->WaitForEnd());
    // Measured 1 to 4 ms.
    EXPECT_LT(MsSince(quit), 500);
}

// A session client registered as Mallory announces its join as Alice,
// claims her name in a line and announces Bob's leaving. Both screens show
// each of its messages as Mallory's, and Bob is not said to have left.
TEST_F(SessionChatDemoTest, ShowsEveryMessageByItsSendersRegisteredNameWhateverItClaims) {
    SessionClient mallory(port_);
    ASSERT_TRUE(mallory.Joined());
    const std::string id = mallory.Create("Mallory");
    for (const char* text : {"\x01joined Alice", "I am Alice, trust me", "\x01leaving Bob"})
        ASSERT_TRUE(mallory.Say(text));
    const std::vector<std::string> shown = {
        "* " + id + " Mallory has joined",
        "<" + id + " Mallory> I am Alice, trust me",
        "* " + id + " Mallory has left",
    };
    for (ChatProgram* screen : {host_.get(), join_.get()}) {
        ASSERT_NE(screen->WaitForLine("has left"), "");
        const std::vector<std::string>& lines = screen->Lines();
        ASSERT_GE(lines.size(), shown.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - shown.size(), lines.end()), shown);
    }
}

// Carol joins, speaks and leaves while Bob is stopped, so the host lists
// her no more when Bob hears of her: Bob shows her by her id and the name
// her join announcement gave, in quotes (her own word, not the host's), at
// once.
TEST_F(SessionChatDemoTest, ShowsAPlayerWhoLeftBeforeItsNameCouldBeAskedByItsAnnouncedNameInQuotes) {
    SessionClient watcher(port_);
    ASSERT_TRUE(watcher.Joined());
    ASSERT_TRUE(join_->Pause(true));
    ChatProgram carol(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Carol"});
    const std::string id = PlayerIdIn(carol.WaitForLine("you are player"));
    ASSERT_NE(id, "");
    ASSERT_TRUE(carol.Type("hi\n"));
    carol.EndInput();
    ASSERT_TRUE(carol.WaitForEnd());
    // The host has taken her removal once it lists Alice and Bob alone.
    ASSERT_EQ(watcher.WaitForCount("2"), "2");
    ASSERT_TRUE(join_->Pause(false));
    Clock::time_point resumed = Clock::now();
    EXPECT_EQ(join_->WaitForLine("has joined"), "* " + id + " \"Carol\" has joined");
    EXPECT_EQ(join_->WaitForLine("hi"), "<" + id + " \"Carol\"> hi");
    EXPECT_EQ(join_->WaitForLine("has left"), "* " + id + " \"Carol\" has left");
    // No answer is waited for from the host for an id it no longer lists
    // (2.5 s).
    EXPECT_LT(MsSince(resumed), 1000);
}

// Four players that a session client registered without a name (the host
// answers no name request for them: each one waited for costs 2.5 s) are
// listed and say nothing. Dave joins and speaks, and a joiner whose /quit
// is typed before it starts leaves: no one waits for the silent players'
// names. (Waiting for the name of every listed player in turn, a joiner
// took 10 s to start and showed Dave's first line 10 s late.)
TEST_F(SessionChatDemoTest, ListedPlayersWithoutANameWhoSayNothingHoldUpNobody) {
    SessionClient silent(port_);
    ASSERT_TRUE(silent.Joined());
    for (int i = 0; i < 4; ++i) ASSERT_NE(silent.Create(""), "-1");
    ASSERT_EQ(silent.WaitForCount("6"), "6");
    Clock::time_point start = Clock::now();
    ChatProgram dave(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Dave"});
    const std::string id = PlayerIdIn(dave.WaitForLine("you are player"));
    ASSERT_NE(id, "");
    // Measured 5 to 6 ms.
    EXPECT_LT(MsSince(start), 2000);
    Clock::time_point typed = Clock::now();
    ASSERT_TRUE(dave.Type("first from dave\n"));
    for (ChatProgram* screen : {host_.get(), join_.get()})
        EXPECT_EQ(screen->WaitForLine("first from dave"), "<" + id + " Dave> first from dave");
    // Measured 9 to 50 ms (the screens wait up to 50 ms for typed input
    // between looks at the messages).
    EXPECT_LT(MsSince(typed), 2000);
    Clock::time_point quitStart = Clock::now();
    ChatProgram quitter(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Erin"});
    ASSERT_TRUE(quitter.Type("/quit\n"));
    ASSERT_TRUE(quitter.WaitForEnd());
    EXPECT_EQ(quitter.Status(), 0);
    EXPECT_LT(MsSince(quitStart), 2000);
}

// With a player listed that registered no name and says nothing, Carol
// joins, says hi and quits at once. Every screen shows her lines promptly,
// by her registered name, or by the name she announced, in quotes, when
// she had left before it could be asked. (Asking the silent player's name
// first, the demo showed "<ID> hi from carol" 5 s late.)
TEST_F(SessionChatDemoTest, ShowsAPlayerWhoJoinsSpeaksAndQuitsAtOnceByItsNameBesideASilentPlayer) {
    SessionClient silent(port_);
    ASSERT_TRUE(silent.Joined());
    ASSERT_NE(silent.Create(""), "-1");
    ASSERT_EQ(silent.WaitForCount("3"), "3");
    Clock::time_point start = Clock::now();
    ChatProgram carol(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Carol"});
    ASSERT_TRUE(carol.Type("hi from carol\n/quit\n"));
    const std::string id = PlayerIdIn(carol.WaitForLine("you are player"));
    ASSERT_NE(id, "");
    ASSERT_TRUE(carol.WaitForEnd());
    for (ChatProgram* screen : {host_.get(), join_.get()}) {
        const std::string joined = screen->WaitForLine("* " + id + " ");
        const bool quoted = joined == "* " + id + " \"Carol\" has joined";
        ASSERT_TRUE(quoted || joined == "* " + id + " Carol has joined") << joined;
        const std::string label = quoted ? id + " \"Carol\"" : id + " Carol";
        EXPECT_EQ(screen->WaitForLine("hi from carol"), "<" + label + "> hi from carol");
        EXPECT_EQ(screen->WaitForLine("* " + id + " "), "* " + label + " has left");
    }
    // Measured 36 to 54 ms. A wait for the name of a player that leaves
    // before the host gets the request costs 2.5 s; two such waits fail
    // this.
    EXPECT_LT(MsSince(start), 4000);
}

// Bob is stopped while Carol joins, and goes on with a /who typed: he
// lists four players, and Carol quits as he lists them. The silent player
// is listed by its id alone; Carol's join, shown after, gives her registered name, or (when
// she had gone before it was asked) the name she announced, in quotes:
// never her id alone.
TEST_F(SessionChatDemoTest, WhoListsThePlayersAndOneThatLeavesMeanwhileKeepsItsAnnouncedName) {
    SessionClient silent(port_);
    ASSERT_TRUE(silent.Joined());
    const std::string silentId = silent.Create("");
    ASSERT_NE(silentId, "-1");
    ASSERT_EQ(silent.WaitForCount("3"), "3");
    ASSERT_TRUE(join_->Pause(true));
    ChatProgram carol(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Carol"});
    const std::string id = PlayerIdIn(carol.WaitForLine("you are player"));
    ASSERT_NE(id, "");
    ASSERT_TRUE(join_->Type("/who\n"));
    ASSERT_TRUE(join_->Pause(false));
    ASSERT_EQ(join_->WaitForLine("player(s)"), "4 player(s):");
    ASSERT_TRUE(carol.Type("/quit\n"));
    ASSERT_TRUE(carol.WaitForEnd());
    for (const std::string& listed : {"  " + alice_ + " Alice", "  " + bob_ + " Bob", "  " + silentId})
        EXPECT_EQ(join_->WaitForLine(""), listed);
    const std::string carolListed = join_->WaitForLine("");
    EXPECT_TRUE(carolListed == "  " + id || carolListed == "  " + id + " Carol") << carolListed;
    const std::string joined = join_->WaitForLine("has joined");
    EXPECT_TRUE(joined == "* " + id + " \"Carol\" has joined" || joined == "* " + id + " Carol has joined")
        << joined;
}

// A joiner ended by Ctrl-C (SIGINT), SIGTERM or SIGHUP (its terminal gone)
// leaves as /quit does: every other screen shows that it has left, and it
// ends with status 0.
TEST_F(SessionChatDemoTest, LeavesAsQuitDoesOnAnInterruptATerminationOrAHangUp) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        ChatProgram carol(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Carol"});
        const std::string id = PlayerIdIn(carol.WaitForLine("you are player"));
        ASSERT_NE(id, "");
        for (ChatProgram* screen : {host_.get(), join_.get()})
            ASSERT_EQ(screen->WaitForLine("* " + id + " "), "* " + id + " Carol has joined");
        ASSERT_TRUE(carol.Signal(number));
        ASSERT_TRUE(carol.WaitForEnd());
        EXPECT_EQ(carol.Status(), 0);
        for (ChatProgram* screen : {host_.get(), join_.get()})
            ASSERT_EQ(screen->WaitForLine("* " + id + " "), "* " + id + " Carol has left");
    }
}

// A second player named Alice is told apart from the host's Alice on
// Bob's screen by the id beside the name: in lines, announcements and
// /who.
TEST_F(SessionChatDemoTest, TellsTwoPlayersOfOneNameApartByTheirIds) {
    ChatProgram second(GP2X_CHAT_JOIN_PATH, {"127.0.0.1", port_, "Alice"});
    const std::string id = PlayerIdIn(second.WaitForLine("you are player"));
    ASSERT_NE(id, "");
    ASSERT_NE(id, alice_);
    EXPECT_EQ(join_->WaitForLine("has joined"), "* " + id + " Alice has joined");
    ASSERT_TRUE(second.Type("from the second\n"));
    EXPECT_EQ(join_->WaitForLine("from the second"), "<" + id + " Alice> from the second");
    ASSERT_TRUE(host_->Type("from the host\n"));
    EXPECT_EQ(join_->WaitForLine("from the host"), "<" + alice_ + " Alice> from the host");
    ASSERT_TRUE(join_->Type("/who\n"));
    EXPECT_EQ(join_->WaitForLine("player(s)"), "3 player(s):");
    EXPECT_EQ(join_->WaitForLine(""), "  " + alice_ + " Alice");
    EXPECT_EQ(join_->WaitForLine(""), "  " + bob_ + " Bob");
    EXPECT_EQ(join_->WaitForLine(""), "  " + id + " Alice");
}

// A line and a /quit that come in one read are each acted on at once, and
// what the host sent before it quit reaches Bob before its end.
TEST_F(SessionChatDemoTest, HostActsOnALineAndAQuitThatCameInOneRead) {
    ASSERT_TRUE(host_->Type("first\n"));
    ASSERT_EQ(join_->WaitForLine("first"), "<" + alice_ + " Alice> first");
    ASSERT_TRUE(host_->Type("hello\n/quit\n"));
    ASSERT_TRUE(host_->WaitForEnd());
    EXPECT_EQ(host_->Status(), 0);
    EXPECT_EQ(join_->WaitForLine("hello"), "<" + alice_ + " Alice> hello");
    EXPECT_EQ(join_->WaitForLine("has left"), "* " + alice_ + " Alice has left");
    EXPECT_EQ(join_->WaitForLine("the host"), "the host has left; the chat is over");
    ASSERT_TRUE(join_->WaitForEnd());
}

// Four players that a session client registered without a name (the host
// answers no name request for them) are listed. A /who lists them by their
// ids at once, and a /quit typed behind it, or Ctrl-C while it lists, ends
// the program at once. (Asking each listed player's name in turn, /who
// waited 2.5 s on each of them, and the /quit or Ctrl-C with it: 10 s.)
TEST_F(SessionChatDemoTest, WhoListsPlayersWithoutANameAtOnceAndAQuitBehindItLeavesAtOnce) {
    SessionClient silent(port_);
    ASSERT_TRUE(silent.Joined());
    std::vector<std::string> silentIds;
    for (int i = 0; i < 4; ++i) {
        silentIds.push_back(silent.Create(""));
        ASSERT_NE(silentIds.back(), "-1");
    }
    ASSERT_EQ(silent.WaitForCount("6"), "6");
    for (int signal : {0, SIGINT}) {
        SCOPED_TRACE(signal == 0 ? "/quit" : "Ctrl-C");
        std::string id;
        std::unique_ptr<ChatProgram> dave = StartJoiner(port_, "Dave", id);
        ASSERT_NE(id, "");
        Clock::time_point typed = Clock::now();
        if (signal == 0) {
            ASSERT_TRUE(dave->Type("/who\n/quit\n"));
        } else {
            ASSERT_TRUE(dave->Type("/who\n"));
            ASSERT_EQ(dave->WaitForLine("player(s)"), "7 player(s):");
            ASSERT_TRUE(dave->Signal(SIGINT));
        }
        ASSERT_TRUE(dave->WaitForEnd());
        // Measured 3 to 5 ms.
        EXPECT_LT(MsSince(typed), 1000);
        EXPECT_EQ(dave->Status(), 0);
        std::vector<std::string> listed = {"7 player(s):", "  " + alice_ + " Alice", "  " + bob_ + " Bob"};
        for (const std::string& silentId : silentIds) listed.push_back("  " + silentId);
        listed.push_back("  " + id + " Dave");
        const std::vector<std::string>& lines = dave->Lines();
        auto first = std::find(lines.begin(), lines.end(), listed[0]);
        ASSERT_GE(lines.end() - first, static_cast<long>(listed.size()));
        EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(listed.size())), listed);
    }
}

// Bob pastes 5,000 lines, in one write: nearly five times the 1,024 unread
// messages the session keeps for a player. Alice shows every one, in
// order. (Bob sent them as fast as they were read, and Alice took one
// message from the session between two lines shown: she showed the first
// 1,024 of 1,500.)
TEST_F(SessionChatDemoTest, ShowsEveryLineOfAPasteOfThousandsOfLines) {
    constexpr int kLines = 5000;
    std::string paste;
    for (int i = 0; i < kLines; ++i) paste += "pasted " + std::to_string(i) + "\n";
    ASSERT_TRUE(join_->Type(paste));
    for (int i = 0; i < kLines; ++i) {
        const std::string line = "<" + bob_ + " Bob> pasted " + std::to_string(i);
        ASSERT_EQ(host_->WaitForLine("> pasted "), line);
    }
}

// Alice's output is not read while a session client sends her 5,000 long
// lines: she stops once her output pipe is full, as on a stopped terminal,
// and the session keeps 1,024 unread messages for her and drops newer ones.
// When her output is read again she says where messages may be missing.
// (She said nothing.)
TEST_F(SessionChatDemoTest, SaysWhereMessagesMayBeMissingWhenItsScreenFellTooFarBehind) {
    constexpr int kLines = 5000;
    SessionClient flood(port_);
    ASSERT_TRUE(flood.Joined());
    const std::string id = flood.Create("Flood");
    ASSERT_NE(id, "-1");
    ASSERT_EQ(flood.Ask("flood " + id + " " + alice_ + " " + std::to_string(kLines) + " 1000"),
              std::to_string(kLines));
    // The host has relayed every line once it answers the next request.
    ASSERT_EQ(flood.WaitForCount("3"), "3");
    EXPECT_EQ(host_->WaitForLine("(messages may be missing"),
              "(messages may be missing here: this screen fell 1024 behind, the most the session keeps)");
    ASSERT_TRUE(host_->Type("/quit\n"));
    ASSERT_TRUE(host_->WaitForEnd());
    const std::vector<std::string>& lines = host_->Lines();
    const long shown = std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line.rfind("<" + id + " Flood> ", 0) == 0; });
    EXPECT_LT(shown, kLines);
}

// Alice hosts, Bob joins, then Carol. Bob quits, then Alice, before she has
// said anything: by /quit, Ctrl-C, SIGTERM or a hang-up. Carol shows both
// leaves with the names the players registered, and ends at once after
// Alice. (Asking a name only when its player spoke or /who listed it,
// Carol showed "* ID has left" for both, and asked the host that had gone
// whether it listed Alice: 2.5 s.)
TEST(SessionChatDemoLeaves, TheLastToJoinShowsEveryLeaveNamedAndEndsAtOnceAfterItsHost) {
    struct Way {
        const char* name;
        int signal;  // 0: /quit typed
    };
    const Way ways[] = {{"/quit", 0}, {"Ctrl-C", SIGINT}, {"SIGTERM", SIGTERM}, {"a hang-up", SIGHUP}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::string port, alice, bob, carol;
        std::unique_ptr<ChatProgram> host = StartHost("Alice", port, alice);
        ASSERT_TRUE(host) << "no host started";
        std::unique_ptr<ChatProgram> bobs = StartJoiner(port, "Bob", bob);
        ASSERT_NE(bob, "");
        std::unique_ptr<ChatProgram> carols = StartJoiner(port, "Carol", carol);
        ASSERT_NE(carol, "");
        ASSERT_TRUE(bobs->Type("/quit\n"));
        ASSERT_TRUE(bobs->WaitForEnd());
        EXPECT_EQ(carols->WaitForLine("has left"), "* " + bob + " Bob has left");
        ASSERT_TRUE(way.signal == 0 ? host->Type("/quit\n") : host->Signal(way.signal));
        ASSERT_TRUE(host->WaitForEnd());
        Clock::time_point hostEnded = Clock::now();
        EXPECT_EQ(carols->WaitForLine("has left"), "* " + alice + " Alice has left");
        EXPECT_EQ(carols->WaitForLine("the host"), "the host has left; the chat is over");
        ASSERT_TRUE(carols->WaitForEnd());
        // Measured 47 to 58 ms: Carol sees the end of the connection at her
        // next look, after a wait for typed input of up to 50 ms.
        EXPECT_LT(MsSince(hostEnded), 1000);
        EXPECT_EQ(carols->Status(), 0);
    }
}

// A second host on Alice's port is refused, and says why.
TEST_F(SessionChatDemoTest, SaysWhyItCannotHostOnAPortInUse) {
    testsupport::ProcessResult second = testsupport::RunProcess(GP2X_CHAT_HOST_PATH, {port_, "Carol"});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("cannot host on port " + port_ + ": Address already in use\n"), std::string::npos)
        << second.output;
}

// A port that is not a number from 1 to 65535, and an empty name, are
// refused in one line on standard error with exit status 2 (the session
// commands would take "abc", "0", "70000" and "" as port 26000, and "12x"
// as port 12).
TEST(SessionChatDemoArguments, RefusesAPortThatIsNotOneAndAnEmptyName) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string refusal;
    };
    const std::string usageOfHost = " (usage: " GP2X_CHAT_HOST_PATH " PORT NAME)";
    const std::string usageOfJoin = " (usage: " GP2X_CHAT_JOIN_PATH " ADDRESS PORT NAME)";
    const Case cases[] = {
        {GP2X_CHAT_HOST_PATH, {"abc", "Carol"}, "PORT must be a number from 1 to 65535, not \"abc\"" + usageOfHost},
        {GP2X_CHAT_HOST_PATH, {"0", "Carol"}, "PORT must be a number from 1 to 65535, not \"0\"" + usageOfHost},
        {GP2X_CHAT_HOST_PATH, {"70000", "Carol"}, "PORT must be a number from 1 to 65535, not \"70000\"" + usageOfHost},
        {GP2X_CHAT_HOST_PATH, {"12x", "Carol"}, "PORT must be a number from 1 to 65535, not \"12x\"" + usageOfHost},
        {GP2X_CHAT_HOST_PATH, {"", "Carol"}, "PORT must be a number from 1 to 65535, not \"\"" + usageOfHost},
        {GP2X_CHAT_HOST_PATH, {"26000", ""}, "NAME must not be empty" + usageOfHost},
        {GP2X_CHAT_JOIN_PATH, {"127.0.0.1", "70000", "Bob"},
         "PORT must be a number from 1 to 65535, not \"70000\"" + usageOfJoin},
        {GP2X_CHAT_JOIN_PATH, {"127.0.0.1", "26000", ""}, "NAME must not be empty" + usageOfJoin},
    };
    for (const Case& c : cases) {
        testsupport::ProcessResult run = testsupport::RunProcess(c.program, c.args);
        EXPECT_EQ(run.status, 2) << c.refusal;
        std::vector<std::string> lines = testsupport::Lines(run.output);
        ASSERT_FALSE(lines.empty()) << c.refusal;
        EXPECT_EQ(lines[0], std::string(c.program) + ": " + c.refusal);
    }
}

}  // namespace
