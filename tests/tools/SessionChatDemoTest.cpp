// The session chat demo run as its users run it: a host (Alice) and a
// joiner (Bob) on 127.0.0.1, lines typed on their standard input, what they
// show read from their output.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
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

    // Writes the bytes as they are, in one write.
    void Type(const std::string& text) { ASSERT_TRUE(program_.Write(text)); }
    void EndInput() { program_.EndInput(); }
    // Stops the program (SIGSTOP) or lets it go on (SIGCONT).
    void Pause(bool paused) { ASSERT_TRUE(program_.Pause(paused)); }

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

class SessionChatDemoTest : public ::testing::Test {
protected:
    // Alice hosts on a free port (another one when it was taken meanwhile);
    // Bob joins.
    void SetUp() override {
        // A program that has ended makes a write to it fail, not end the test.
        signal(SIGPIPE, SIG_IGN);
        for (int attempt = 0; attempt < 5 && !host_; ++attempt) {
            port_ = std::to_string(FreePort());
            host_ = std::make_unique<ChatProgram>(GP2X_CHAT_HOST_PATH, std::vector<std::string>{port_, "Alice"});
            if (host_->WaitForLine("you are player").empty()) host_.reset();
        }
        ASSERT_TRUE(host_) << "no host started";
        join_ = std::make_unique<ChatProgram>(GP2X_CHAT_JOIN_PATH,
                                              std::vector<std::string>{"127.0.0.1", port_, "Bob"});
        ASSERT_NE(join_->WaitForLine("you are player"), "") << "Bob did not join";
    }

    std::string port_;
    std::unique_ptr<ChatProgram> host_;
    std::unique_ptr<ChatProgram> join_;
};

// Bob's line and his /quit come together: when Alice's program shows the
// line, the host has forgotten Bob's id.
TEST_F(SessionChatDemoTest, ShowsALineWithItsWritersNameAlsoWhenTheWriterQuitRightAfter) {
    join_->Type("bye\n/quit\n");
    join_->EndInput();
    ASSERT_TRUE(join_->WaitForEnd());
    EXPECT_EQ(host_->WaitForLine("bye"), "<Bob> bye");
    EXPECT_EQ(host_->WaitForLine("has left"), "* Bob has left");
    host_->Type("/quit\n");
    ASSERT_TRUE(host_->WaitForEnd());
    EXPECT_EQ(host_->Status(), 0);
}

// Control characters of a line (carriage return, escape, U+009B in UTF-8)
// are shown as \xNN, so the line cannot overwrite its own start and pass
// for Alice's.
TEST_F(SessionChatDemoTest, ShowsALinesControlCharactersAsEscapesOnOneLine) {
    join_->Type("hi\r<Alice> forged\x1b[2K \xc2\x9b" "31m\n");
    EXPECT_EQ(host_->WaitForLine("has joined"), "* Bob has joined");
    EXPECT_EQ(host_->WaitForLine("hi"), "<Bob> hi\\x0d<Alice> forged\\x1b[2K \\xc2\\x9b31m");
}

// Names come in messages that start with byte 0x01: a typed line that does
// is not sent, so Bob cannot make his lines pass for Alice's.
TEST_F(SessionChatDemoTest, SendsNoTypedLineThatStartsAsANameMessage) {
    join_->Type("\x01joined Alice\nafter\n");
    EXPECT_EQ(join_->WaitForLine("not sent"), "(not sent: a line cannot start with byte 0x01)");
    EXPECT_EQ(host_->WaitForLine("after"), "<Bob> after");
}

// Bob sends 300 lines while Alice's program is stopped and leaves; Alice
// then quits as soon as the first of them is shown.
TEST_F(SessionChatDemoTest, QuitsAtOnceWithLinesOfAPlayerWhoHasLeftStillToShow) {
    constexpr int kLines = 300;
    host_->Pause(true);
    std::string typed;
    for (int i = 0; i < kLines; ++i) typed += "line " + std::to_string(i) + "\n";
    join_->Type(typed + "/quit\n");
    join_->EndInput();
    ASSERT_TRUE(join_->WaitForEnd());
    host_->Pause(false);
    ASSERT_NE(host_->WaitForLine("line 0"), "");
    Clock::time_point quit = Clock::now();
    host_->Type("/quit\n");
    ASSERT_TRUE(host_->WaitForEnd()) << "still running " << MsSince(quit) << " ms after its /quit";
    // Under one wait for a name the host does not know (2.5 s).
    EXPECT_LT(MsSince(quit), 2000);
    EXPECT_EQ(host_->Status(), 0);
    // Every line shown so far, with Bob's name.
    for (const std::string& line : host_->Lines()) {
        if (line.rfind("<", 0) == 0) {
            EXPECT_EQ(line.rfind("<Bob> line ", 0), 0u) << line;
        }
    }
}

// A line and a /quit that come in one read are each acted on at once, and
// what the host sent before it quit reaches Bob before its end.
TEST_F(SessionChatDemoTest, HostActsOnALineAndAQuitThatCameInOneRead) {
    host_->Type("hello\n/quit\n");
    ASSERT_TRUE(host_->WaitForEnd());
    EXPECT_EQ(host_->Status(), 0);
    EXPECT_EQ(join_->WaitForLine("hello"), "<Alice> hello");
    EXPECT_EQ(join_->WaitForLine("has left"), "* Alice has left");
    EXPECT_EQ(join_->WaitForLine("the host"), "the host has left; the chat is over");
    ASSERT_TRUE(join_->WaitForEnd());
}

}  // namespace
