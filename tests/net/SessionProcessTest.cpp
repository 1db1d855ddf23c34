// Hosting and joining between processes that use the session commands, on
// the fixed session port inside a private network.
#include <gtest/gtest.h>

#include <string>

#include "HoldingRelay.h"
#include "SessionTestSupport.h"
#include "net/SessionLimits.h"

namespace {

using sessiontest::HoldingRelay;
using sessiontest::PeerProcess;
using sessiontest::RawPeer;

class SessionBetweenProcesses : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!sessiontest::EnterPrivateNetwork(whyNot)) GTEST_SKIP() << whyNot;
    }
};

TEST_F(SessionBetweenProcesses, HostAndJoinerExchangeMessagesAndAnswerQueries) {
    PeerProcess host, joiner;
    ASSERT_EQ(host.Ask("host 26000"), "1");
    ASSERT_EQ(host.Ask("create Alice"), "101");
    // The joiner's connection to the host outlives the joiner, so that the
    // host loses the joiner's players only by their removals.
    HoldingRelay relay(26000);
    ASSERT_EQ(joiner.Ask("join 127.0.0.1 " + std::to_string(relay.Port())), "1");   // its request player is 102
    ASSERT_EQ(joiner.Ask("create Bob"), "103");

    EXPECT_EQ(host.Ask("count"), "2");          // request players are not counted
    EXPECT_EQ(joiner.Ask("playerid 0"), "101");
    EXPECT_EQ(joiner.Ask("playerid 1"), "103");
    EXPECT_EQ(joiner.Ask("playerid 2"), "0");
    EXPECT_EQ(host.Ask("name 103"), "Bob");

    // To one player, across processes and within one.
    EXPECT_EQ(joiner.Ask("send 103 101 hello Alice"), "1");
    EXPECT_EQ(host.Ask("await 101 5000"), "hello Alice");
    EXPECT_EQ(host.Ask("sender"), "103");
    EXPECT_EQ(joiner.Ask("send 103 103 note to self"), "1");
    EXPECT_EQ(joiner.Ask("await 103 5000"), "note to self");

    // To everybody else: the sender never gets its own message.
    EXPECT_EQ(host.Ask("send 101 0 hi all"), "1");
    EXPECT_EQ(joiner.Ask("await 103 5000"), "hi all");
    EXPECT_EQ(joiner.Ask("sender"), "101");
    EXPECT_EQ(host.Ask("send 101 101 marker"), "1");
    EXPECT_EQ(host.Ask("await 101 5000"), "marker");

    // A message over 1024 bytes is refused; one of 1024 goes through.
    EXPECT_EQ(joiner.Ask("send 103 101 " + std::string(1025, 'x')), "0");
    EXPECT_EQ(joiner.Ask("send 103 101 " + std::string(1024, 'y')), "1");
    EXPECT_EQ(host.Ask("await 101 5000"), std::string(1024, 'y'));

    // A joiner that ends removes its players at the host.
    EXPECT_TRUE(joiner.Ask("quit").starts_with("ending "));
    EXPECT_EQ(joiner.Answer(), "bye");
    EXPECT_EQ(host.AskUntil("count", "1"), "1");
    EXPECT_EQ(host.Ask("name 103", 10000), "NO_DATA");
}

// A connection lists at most its share of players: the creation past it
// fails and takes no id, and after a removal the next one is listed with
// the next id.
TEST_F(SessionBetweenProcesses, APlayerPastItsConnectionsShareIsRefusedWithoutTakingAnId) {
    PeerProcess host, joiner;
    ASSERT_EQ(host.Ask("host 26000"), "1");
    ASSERT_EQ(joiner.Ask("join - 26000"), "1");  // its request player is 101
    for (int id = 102; id < 101 + static_cast<int>(kMaxPlayersPerConnection); ++id) {
        ASSERT_EQ(joiner.Ask("create P" + std::to_string(id)), std::to_string(id));
    }
    EXPECT_EQ(joiner.Ask("create Extra"), "-1");
    EXPECT_EQ(joiner.Ask("remove 102"), "1");
    EXPECT_EQ(joiner.Ask("create Again"), std::to_string(101 + kMaxPlayersPerConnection));
    EXPECT_EQ(host.Ask("count"), std::to_string(kMaxPlayersPerConnection - 1));
}

TEST_F(SessionBetweenProcesses, PortTextOutsideSixteenBitsUsesTheDefaultPort) {
    PeerProcess host;
    const struct {
        const char* text;
        int port;
    } cases[] = {{"0", 26000}, {"-5", 26000}, {"-", 26000}, {"abc", 26000}, {"70000", 26000},
                 {"65536", 26000}, {"0.5", 26000}, {"4464", 4464}, {"26001.9", 26001}, {"65535", 65535}};
    for (const auto& c : cases) {
        std::string text = c.text == std::string("-") ? "" : c.text;
        ASSERT_EQ(host.Ask("host " + text), "1") << "port text \"" << text << "\"";
        RawPeer probe(c.port);
        EXPECT_TRUE(probe.Connected()) << "port text \"" << text << "\"";
    }
}

TEST_F(SessionBetweenProcesses, ResetListsTheOwnAddressesAndEndsTheSession) {
    PeerProcess host;
    ASSERT_EQ(host.Ask("host 26000"), "1");
    EXPECT_EQ(host.Ask("addresses"), "127.0.0.1");
    EXPECT_FALSE(RawPeer(26000).Connected());
    EXPECT_EQ(host.Ask("count", 10000), "0");
}

TEST_F(SessionBetweenProcesses, JoiningWhereNobodyHostsFails) {
    PeerProcess joiner;
    EXPECT_EQ(joiner.Ask("join 127.0.0.1 26000"), "0");
    EXPECT_EQ(joiner.Ask("send 101 0 nobody there"), "0");
}

// A command told to a peer that has ended gets an answer that says so, with
// the peer's exit status; telling it ends nothing here (no SIGPIPE).
TEST(SessionPeerProcess, ACommandToAPeerThatHasEndedIsAnsweredThatItEnded) {
    PeerProcess peer;
    EXPECT_EQ(peer.Ask("quit").rfind("ending ", 0), 0u);
    EXPECT_EQ(peer.Answer(), "bye");
    EXPECT_EQ(peer.Answer(), "<no answer: the peer ended, status 0>");
    EXPECT_EQ(peer.Ask("count"), "<no answer: the peer ended, status 0>");
}

}  // namespace
