// Raw peers that break the protocol, against a host process: each case
// says whether the host keeps the connection and whether it answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "net/SessionLimits.h"

namespace {

using sessiontest::Frame;
using sessiontest::Int32;
using sessiontest::Message;
using sessiontest::PeerProcess;
using sessiontest::RawPeer;
using sessiontest::ReadMessage;
using sessiontest::RegistrationPayload;

constexpr int kPort = 26000;

class HostileFrames : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!sessiontest::EnterPrivateNetwork(whyNot)) GTEST_SKIP() << whyNot;
        host_ = std::make_unique<PeerProcess>();
        ASSERT_EQ(host_->Ask("host 26000"), "1");
    }

    // A join check from the peer's own player: the first message back must
    // be its answer (nothing came before it).
    static bool AnswersFirst(RawPeer& peer, int32_t ownId) {
        if (!peer.Send(Frame(Message(104, 0, ownId)))) return false;
        ReadMessage answer;
        return peer.Receive(answer) && answer.type == 104 && answer.target == ownId && answer.PayloadInt() == 1;
    }

    int Count() { return std::stoi(host_->Ask("count")); }

    std::unique_ptr<PeerProcess> host_;
};

enum class Outcome { kKeptSilent, kKeptAnswered, kDropped };

struct HostileCase {
    const char* name;
    // The bytes, given the attacker's own player id and the victim's.
    std::function<std::string(int32_t own, int32_t victim)> bytes;
    Outcome outcome;
};

std::string Request(uint8_t type, int32_t sender, const std::string& payload = "") {
    return Frame(Message(type, 0, sender, payload));
}

const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"ShortFrame", [](int32_t own, int32_t) { return Frame(Message(104, 0, own).substr(0, 19)); },
         Outcome::kKeptSilent},
        {"BadMagic", [](int32_t own, int32_t) { return Frame("QVXM" + Message(104, 0, own).substr(4)); },
         Outcome::kKeptSilent},
        {"LengthPastTheData", [](int32_t own, int32_t) { return Frame(Message(103, 0, own, Int32(own), 50)); },
         Outcome::kKeptSilent},
        {"LengthAllOnes", [](int32_t own, int32_t) { return Frame(Message(104, 0, own, "", 0xFFFFFFFFll)); },
         Outcome::kKeptSilent},
        {"FrameLongerThanAPacketIsCut",
         [](int32_t own, int32_t) { return Frame(Message(104, 0, own) + std::string(2000, 'z')); },
         Outcome::kKeptAnswered},
        {"EmptyFrame", [](int32_t, int32_t) { return Frame(""); }, Outcome::kKeptSilent},
        {"LibraryLengthOver16384", [](int32_t, int32_t) { return std::string("NL\x40\x01", 4) + std::string(64, 'a'); },
         Outcome::kDropped},
        {"HeaderOtherThanNL", [](int32_t own, int32_t) { return "NX" + Frame(Message(104, 0, own)).substr(2); },
         Outcome::kDropped},
        {"SpoofedTextSender",
         [](int32_t own, int32_t victim) { return Frame(Message(3, own, victim, "not from the victim")); },
         Outcome::kKeptSilent},
        // In one read after a genuine message of the same type: the
        // sender is checked for each message, not once for the read.
        {"SpoofedTextInTheReadOfAGenuineOne",
         [](int32_t own, int32_t victim) {
             return Frame(Message(3, 999999, own, "genuine")) + Frame(Message(3, own, victim, "not from the victim"));
         },
         Outcome::kKeptSilent},
        {"SpoofedRequestInTheReadOfAGenuineOne",
         [](int32_t own, int32_t victim) { return Request(104, own) + Request(104, victim); }, Outcome::kKeptAnswered},
        {"SpoofedBroadcastSender",
         [](int32_t, int32_t victim) { return Frame(Message(3, -1, victim, "not from the victim")); },
         Outcome::kKeptSilent},
        {"SpoofedRemoval", [](int32_t, int32_t victim) { return Request(4, victim); }, Outcome::kKeptSilent},
        {"SpoofedCount", [](int32_t, int32_t victim) { return Request(101, victim); }, Outcome::kKeptSilent},
        {"SpoofedPlayerId", [](int32_t, int32_t victim) { return Request(102, victim, Int32(0)); },
         Outcome::kKeptSilent},
        {"SpoofedName", [](int32_t, int32_t victim) { return Request(103, victim, Int32(victim)); },
         Outcome::kKeptSilent},
        {"SpoofedJoin", [](int32_t, int32_t victim) { return Request(104, victim); }, Outcome::kKeptSilent},
        {"UnregisteredSender", [](int32_t, int32_t) { return Request(104, 999999); }, Outcome::kKeptSilent},
        {"IdAssignmentFromAPeer", [](int32_t, int32_t) { return Frame(Message(2, 5000, 0)); }, Outcome::kKeptSilent},
        {"AnswerFromAPeer", [](int32_t, int32_t) { return Frame(Message(101, 0, 0, Int32(7))); },
         Outcome::kKeptSilent},
    };
    return cases;
}

TEST_F(HostileFrames, EachFrameKeepsOrDropsTheConnectionAsItShould) {
    RawPeer victim(kPort);
    int32_t victimId = victim.Register("Victim");
    ASSERT_GE(victimId, 101);
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        RawPeer attacker(kPort);
        int32_t own = attacker.Register(std::string("Attacker") + c.name);
        ASSERT_GE(own, 101);
        ASSERT_TRUE(attacker.Send(c.bytes(own, victimId)));
        switch (c.outcome) {
        case Outcome::kKeptSilent:
            EXPECT_TRUE(AnswersFirst(attacker, own));
            break;
        case Outcome::kKeptAnswered: {
            ReadMessage answer;
            EXPECT_TRUE(attacker.Receive(answer) && answer.type == 104 && answer.target == own);
            EXPECT_TRUE(AnswersFirst(attacker, own));
            break;
        }
        case Outcome::kDropped:
            EXPECT_TRUE(attacker.Ended());
            break;
        }
        // The victim got nothing of it and is still registered.
        EXPECT_TRUE(AnswersFirst(victim, victimId));
    }
}

TEST_F(HostileFrames, NameOf128BytesWithoutTerminatorIsCutTo127) {
    RawPeer peer(kPort);
    std::string record = RegistrationPayload("");
    record.replace(10, 128, std::string(128, 'N'));
    record.replace(138, 14, std::string(14, '\xEE'));
    ASSERT_TRUE(peer.Send(Frame(Message(1, 0, 0, record))));
    ReadMessage id;
    ASSERT_TRUE(peer.ReceiveType(2, id));
    EXPECT_EQ(host_->Ask("name " + std::to_string(id.target)), std::string(127, 'N'));
    // A record shorter than its full size reads as zeros: a visible player
    // with an empty name, for which the host does not answer.
    ASSERT_TRUE(peer.Send(Frame(Message(1, 0, 0, RegistrationPayload("Cut").substr(0, 8)))));
    ASSERT_TRUE(peer.ReceiveType(2, id));
    EXPECT_EQ(Count(), 2);
}

// Every registration is answered in its turn: ids in order up to the
// connection's share, then refusals that take no id, so a newcomer's player
// gets the next id.
TEST_F(HostileFrames, RegistrationFloodGetsIdsUpToTheShareThenRefusalsThatTakeNoId) {
    RawPeer peer(kPort);
    std::string flood;
    for (int i = 0; i < 200; ++i) flood += Frame(Message(1, 0, 0, RegistrationPayload("P" + std::to_string(i))));
    ASSERT_TRUE(peer.Send(flood));
    int32_t first = 0;
    for (int i = 0; i < 200; ++i) {
        ReadMessage id;
        ASSERT_TRUE(peer.ReceiveType(2, id)) << "registration " << i;
        if (i == 0) first = id.target;
        int32_t expected = i < static_cast<int>(kMaxPlayersPerConnection) ? first + i : 0;
        EXPECT_EQ(id.target, expected) << "registration " << i;
    }
    EXPECT_GE(first, 101);
    RawPeer newcomer(kPort);
    EXPECT_EQ(newcomer.Register("Newcomer"), first + static_cast<int32_t>(kMaxPlayersPerConnection));
    EXPECT_EQ(Count(), static_cast<int>(kMaxPlayersPerConnection) + 1);
}

TEST_F(HostileFrames, ConnectionsBeyondOneHundredAreClosedAtOnce) {
    // The host's own client holds one of the hundred.
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 99; ++i) {
        peers.push_back(std::make_unique<RawPeer>(kPort));
        ASSERT_GE(peers.back()->Register("P"), 101) << "connection " << i;
    }
    RawPeer extra(kPort);
    EXPECT_TRUE(extra.Ended());
    // Room again once one leaves.
    peers.pop_back();
    for (int tries = 0; tries < 200; ++tries) {
        RawPeer again(kPort);
        if (again.Register("Again") >= 101) return;
    }
    ADD_FAILURE() << "no room after a connection ended";
}

TEST_F(HostileFrames, HalfAFrameThenSilenceBlocksNobody) {
    RawPeer stalled(kPort), other(kPort);
    int32_t stalledId = stalled.Register("Stalled");
    int32_t otherId = other.Register("Other");
    std::string request = Frame(Message(104, 0, stalledId));
    ASSERT_TRUE(stalled.Send(request.substr(0, 9)));
    EXPECT_TRUE(AnswersFirst(other, otherId));
    EXPECT_EQ(Count(), 2);
    // The rest of the frame, much later, completes it.
    ASSERT_TRUE(stalled.Send(request.substr(9)));
    ReadMessage answer;
    EXPECT_TRUE(stalled.Receive(answer) && answer.type == 104);
}

TEST_F(HostileFrames, ResetInMidFrameDropsTheConnectionWithAllItsPlayers) {
    RawPeer leaving(kPort);
    for (const char* name : {"A", "B", "C"}) ASSERT_GE(leaving.Register(name), 101);
    ASSERT_EQ(Count(), 3);
    ASSERT_TRUE(leaving.Send(Frame(Message(3, -1, 101, "cut")).substr(0, 12)));
    leaving.Reset();
    for (int tries = 0; tries < 100 && Count() != 0; ++tries) {
    }
    EXPECT_EQ(Count(), 0);
}

TEST_F(HostileFrames, PeerThatNeverReadsIsDroppedWhileOthersGoOn) {
    RawPeer sleeper(kPort, 4096);
    ASSERT_GE(sleeper.Register("Sleeper"), 101);
    RawPeer talker(kPort);
    int32_t talkerId = talker.Register("Talker");
    std::string message = Frame(Message(3, -1, talkerId, std::string(1024, 'm')));
    std::string burst;
    for (int i = 0; i < 64; ++i) burst += message;
    bool dropped = false;
    // The sleeper's share backs up in its socket, then in the host's queue
    // for it; past that the host lets it go.
    for (int round = 0; round < 400 && !dropped; ++round) {
        ASSERT_TRUE(talker.Send(burst));
        ASSERT_TRUE(AnswersFirst(talker, talkerId)) << "round " << round;
        dropped = Count() == 1;
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(sleeper.Ended(10000));
}

}  // namespace
