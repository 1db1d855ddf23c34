// A client process against a fake host that answers late, out of order or
// wrongly: each case says what the client's command returns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SessionTestSupport.h"

namespace {

using sessiontest::Frame;
using sessiontest::Int32;
using sessiontest::Message;
using sessiontest::PeerProcess;
using sessiontest::RawListener;
using sessiontest::RawPeer;
using sessiontest::ReadMessage;

// Frames a type-2 message from sender 0 addressed to id, the host's reply to a registration (type
// 1). As the cases show, ids below 101 are ignored and 0 is a refusal.
std::string IdAssigned(int32_t id) { return Frame(Message(2, id, 0)); }
// Frames a 32-bit value of the given type addressed to to. The sender defaults to 0, the host; the
// cases show that answers from any other sender are ignored.
std::string Answer(uint8_t type, int32_t to, int32_t value, int32_t sender = 0) {
    return Frame(Message(type, to, sender, Int32(value)));
}

struct FakeHostCase {
    const char* name;
    // A command first (empty: none), what it returns, and what the fake
    // host answers it with (empty: nothing, so the client gives it up).
    const char* first;
    const char* firstResult;
    std::string firstReply;
    const char* command;
    // What the fake host sends once the command's message has come.
    std::function<std::string(const ReadMessage& received)> reply;
    const char* expected;
    int32_t removalExpected;   // a removal the client must send afterwards (0: none)
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FakeHostCase& c, std::ostream* out) { *out << c.name; }

const std::vector<FakeHostCase>& FakeHostCases() {
    // In the first case, "create Slow" gets no reply and returns -1. The id 201 that then comes
    // late is given back with a removal, while "create Fast" takes 202. A late refusal (0) in its
    // place ends the wait with nothing to remove.
    static const std::vector<FakeHostCase> cases = {
        {"LateIdAfterAGiveUpIsGivenBack", "create Slow", "-1", {}, "create Fast",
         [](const ReadMessage&) { return IdAssigned(201) + IdAssigned(202); }, "202", 201},
        {"LateAnswerOfAnotherTypeIsNotTaken", "count", "0", {}, "playerid 0",
         [](const ReadMessage& request) {
             // The late type-101 answer to the given-up count comes first; only the type-102
             // answer fits "playerid 0".
             return Answer(101, request.sender, 7) + Answer(102, request.sender, 555);
         },
         "555", 0},
        {"IdsBelow101AreIgnored", "", "", {}, "create Low",
         [](const ReadMessage&) { return IdAssigned(5) + IdAssigned(-1) + IdAssigned(100) + IdAssigned(300); }, "300",
         0},
        {"RefusalFailsOnlyTheRefusedCreation", "create Refused", "-1", IdAssigned(0), "create Next",
         [](const ReadMessage&) { return IdAssigned(150); }, "150", 0},
        {"RefusalAfterAGiveUpEndsIt", "create Slow", "-1", {}, "create Fast",
         [](const ReadMessage&) { return IdAssigned(0) + IdAssigned(202); }, "202", 0},
        {"AnswersFromAPlayerAreIgnored", "", "", {}, "count",
         [](const ReadMessage& request) {
             // The first answer carries sender 150, a player, and is skipped in favour of the
             // host's answer of 3.
             return Answer(101, request.sender, 9, 150) + Answer(101, request.sender, 3);
         },
         "3", 0},
        {"BrokenMessagesAreSkipped", "", "", {}, "count",
         [](const ReadMessage& request) {
             // Three frames are skipped in turn. The first has its first four bytes replaced, the
             // second is too short for a message, and the third has a length argument of 900 that
             // its four-byte value cannot hold. Only the last answer counts.
             return Frame("QVXM" + Message(101, request.sender, 0, Int32(8)).substr(4)) + Frame("short") +
                    Frame(Message(101, request.sender, 0, Int32(8), 900)) + Answer(101, request.sender, 4);
         },
         "4", 0},
        {"NameAnswerIsTerminatedAtItsLength", "", "", {}, "name 150",
         [](const ReadMessage& request) {
             // The last argument limits the name to three of its 43 bytes, so the answer is "Eve".
             std::string bytes = Message(103, request.sender, 0, "Eve" + std::string(40, 'x'), 3);
             return Frame(bytes);
         },
         "Eve", 0},
    };
    return cases;
}

// Joins the fake host: the request player's registration gets id 101 and
// the join check its answer.
bool Join(PeerProcess& client, RawListener& listener, std::unique_ptr<RawPeer>& host) {
    client.Tell("join 127.0.0.1 " + std::to_string(listener.Port()));
    int fd = listener.Accept();
    if (fd < 0) return false;
    host = std::make_unique<RawPeer>(RawPeer::Adopt{fd});
    ReadMessage message;
    if (!host->ReceiveType(1, message) || !host->Send(IdAssigned(101))) return false;
    // The join check must come from the player just given 101; anything else fails the join.
    if (!host->ReceiveType(104, message) || message.sender != 101) return false;
    return host->Send(Answer(104, 101, 1)) && client.Answer() == "1";
}

class FakeHost : public testing::TestWithParam<FakeHostCase> {};

TEST_P(FakeHost, ClientTakesOnlyWhatAnswersItsCommand) {
    const FakeHostCase& c = GetParam();
    RawListener listener;
    ASSERT_GT(listener.Port(), 0);
    PeerProcess client;
    std::unique_ptr<RawPeer> host;
    ASSERT_TRUE(Join(client, listener, host));
    ReadMessage received;
    // c.first is empty for cases with no first command. When a first reply is given, it is sent
    // before the client's result is read; otherwise the client gives up on its own.
    if (c.first[0] != 0) {
        client.Tell(c.first);
        ASSERT_TRUE(host->Receive(received));
        if (!c.firstReply.empty()) {
            ASSERT_TRUE(host->Send(c.firstReply));
        }
        EXPECT_EQ(client.Answer(), c.firstResult);
    }
    client.Tell(c.command);
    ASSERT_TRUE(host->Receive(received));
    // The reply is built from the received message, so its answers can be addressed to that
    // message's sender.
    ASSERT_TRUE(host->Send(c.reply(received)));
    EXPECT_EQ(client.Answer(), c.expected);
    if (c.removalExpected != 0) {
        // Type 4 is the removal, and its sender must be the id that came late.
        ASSERT_TRUE(host->ReceiveType(4, received));
        EXPECT_EQ(received.sender, c.removalExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FakeHost, testing::ValuesIn(FakeHostCases()),
                         [](const testing::TestParamInfo<FakeHostCase>& info) { return info.param.name; });

TEST(FakeHostText, MessagesForALocalPlayerArriveInOrderWithTheirSender) {
    RawListener listener;
    PeerProcess client;
    std::unique_ptr<RawPeer> host;
    ASSERT_TRUE(Join(client, listener, host));
    client.Tell("create Reader");
    ReadMessage received;
    ASSERT_TRUE(host->ReceiveType(1, received));
    ASSERT_TRUE(host->Send(IdAssigned(102)));
    ASSERT_EQ(client.Answer(), "102");
    // The middle message is for id 777, which the client does not hold. So "receive 777" returns
    // nothing, and "sender" still reports 557 from the last message taken.
    ASSERT_TRUE(host->Send(Frame(Message(3, 102, 555, "first")) + Frame(Message(3, 777, 556, "for nobody")) +
                           Frame(Message(3, 102, 557, "second"))));
    EXPECT_EQ(client.Ask("await 102 5000"), "first");
    EXPECT_EQ(client.Ask("sender"), "555");
    EXPECT_EQ(client.Ask("await 102 5000"), "second");
    EXPECT_EQ(client.Ask("sender"), "557");
    EXPECT_EQ(client.Ask("receive 777"), "");
    EXPECT_EQ(client.Ask("sender"), "557");
}

}  // namespace
