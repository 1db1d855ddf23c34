#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "net/SessionHandling.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

class HostHandling : public testing::Test {
protected:
    // Remote players as the host lists them: id, connection, hidden.
    void AddRemote(int32_t id, int32_t connection, bool hidden = false, const char* name = "") {
        SessionPlayer& p = session.remotePlayers.emplace_back();
        p.id = id;
        p.socket = connection;
        p.registration = Registration::kNumbered;
        p.hidden = hidden ? 1 : 0;
        std::strcpy(p.name, name);
    }
    std::vector<OutgoingMessage> Dispatch(const NetPacket& packet, int32_t connection) {
        SessionOutbox out;
        DispatchAllAtHost(session, {IncomingMessage{&packet, connection}}, out);
        return out.Messages();
    }
    // A registration from a connection: the id in the answer.
    int32_t Register(int32_t connection) {
        std::vector<OutgoingMessage> out = Dispatch(MakeRegistration(false, false, "P"), connection);
        EXPECT_EQ(out.size(), 1u);
        EXPECT_EQ(out.at(0).socket, connection);
        EXPECT_EQ(+out.at(0).packet.type, +kPacketIdAssigned);
        return out.at(0).packet.target;
    }
    std::vector<OutgoingMessage> Ask(uint8_t type, int32_t sender, int32_t argument) {
        NetPacket request = MakePacket(type, 0, sender);
        SetPayloadInt(request, argument);
        return Dispatch(request, 11);
    }

    NetSession session;
};

TEST_F(HostHandling, BroadcastReachesEveryVisiblePlayerButTheSenderWithItsOwnId) {
    AddRemote(101, 11);
    AddRemote(102, 12, true);
    AddRemote(103, 13);
    AddRemote(104, 11);
    NetPacket text = MakePacket(kPacketText, -1, 101);
    SetPayloadText(text, "hi", 2);
    std::vector<OutgoingMessage> out = Dispatch(text, 11);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].socket, 13);
    EXPECT_EQ(+out[0].packet.target, 103);
    EXPECT_EQ(out[1].socket, 11);
    EXPECT_EQ(+out[1].packet.target, 104);
    text.target = 555;  // nobody
    EXPECT_TRUE(Dispatch(text, 11).empty());
}

// A pass of broadcasts among many players is written as the outbox fills,
// so the pass never holds much more than the mark.
TEST_F(HostHandling, PassDispatchWritesOnceTheOutboxHoldsItsMark) {
    for (int32_t i = 0; i < 20; ++i) AddRemote(101 + i, 11 + i);
    NetPacket text = MakePacket(kPacketText, -1, 101);
    std::string payload(1000, 'b');
    SetPayloadText(text, payload.data(), payload.size());
    std::vector<IncomingMessage> pass(50, IncomingMessage{&text, 11});
    const size_t fanOut = 19 * (4 + kPacketOverhead + payload.size());
    SessionOutbox out;
    DispatchAllAtHost(session, pass, out, 64 * 1024);  // the writes fail: no network library here
    EXPECT_LT(out.Bytes(), 64 * 1024 + fanOut);
    EXPECT_EQ(out.Messages().size() % 19, 0u);  // whole broadcasts are left
    SessionOutbox unbounded;
    DispatchAllAtHost(session, pass, unbounded);
    EXPECT_EQ(unbounded.Messages().size(), 50u * 19u);
}

// A pass's messages in order: a player removed between two texts to it gets
// the first only, and one registered between two texts to its id the
// second only.
TEST_F(HostHandling, PassDispatchSeesPlayersChangeBetweenMessages) {
    AddRemote(101, 11);
    AddRemote(102, 12);
    session.nextId = 103;
    NetPacket toAnn = MakePacket(kPacketText, 102, 101);
    NetPacket toNext = MakePacket(kPacketText, 103, 101);
    NetPacket removal = MakePacket(kPacketRemovePlayer, 0, 102);
    NetPacket registration = MakeRegistration(false, false, "Bo");
    std::vector<IncomingMessage> pass = {
        {&toAnn, 11}, {&toNext, 11}, {&removal, 12}, {&toAnn, 11}, {&registration, 13}, {&toNext, 11}, {&toAnn, 11},
    };
    SessionOutbox out;
    DispatchAllAtHost(session, pass, out);
    std::vector<OutgoingMessage> sent = out.Messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].socket, 12);                 // the first text to 102
    EXPECT_EQ(sent[1].socket, 13);                 // the id for the newcomer, 103
    EXPECT_EQ(+sent[1].packet.type, +kPacketIdAssigned);
    EXPECT_EQ(+sent[1].packet.target, 103);
    EXPECT_EQ(sent[2].socket, 13);                 // the text to 103 after it
    EXPECT_EQ(+sent[2].packet.type, +kPacketText);
}

TEST_F(HostHandling, QueriesCountAndListOnlyVisiblePlayers) {
    AddRemote(101, 11, false, "Ann");
    AddRemote(102, 11, true);
    AddRemote(103, 12, false, "");
    EXPECT_EQ(PayloadInt(Ask(kPacketCountPlayers, 102, 0).at(0).packet), 2);
    std::vector<OutgoingMessage> first = Ask(kPacketPlayerId, 102, 0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].socket, 11);
    EXPECT_EQ(first[0].packet.type, kPacketPlayerId);
    EXPECT_EQ(+first[0].packet.target, 102);
    EXPECT_EQ(+first[0].packet.sender, 0);
    EXPECT_EQ(PayloadInt(first[0].packet), 101);
    EXPECT_EQ(PayloadInt(Ask(kPacketPlayerId, 102, 1).at(0).packet), 103);
    EXPECT_EQ(PayloadInt(Ask(kPacketPlayerId, 102, 2).at(0).packet), 0);
    EXPECT_EQ(PayloadInt(Ask(kPacketPlayerId, 102, -1).at(0).packet), 0);
    EXPECT_EQ(PayloadInt(Ask(kPacketPlayerId, 102, INT_MIN).at(0).packet), 0);
    NetPacket name = Ask(kPacketPlayerName, 102, 101).at(0).packet;
    EXPECT_EQ(+name.length, 3u);
    EXPECT_STREQ(PayloadText(name), "Ann");
    EXPECT_TRUE(Ask(kPacketPlayerName, 102, 103).empty());  // empty name
    EXPECT_TRUE(Ask(kPacketPlayerName, 102, 999).empty());  // unknown
    EXPECT_EQ(PayloadInt(Ask(kPacketJoin, 102, 0).at(0).packet), 1);
}

TEST_F(HostHandling, OnlyPlayersOfTheConnectionSpeakForThemselves) {
    AddRemote(101, 11);
    AddRemote(102, 12);
    PlayerLookup senders(session);
    NetPacket text = MakePacket(kPacketText, 101, 101);
    EXPECT_TRUE(SenderMayUse(senders, text, 11));
    EXPECT_FALSE(SenderMayUse(senders, text, 12));
    for (uint8_t type : {kPacketRemovePlayer, kPacketCountPlayers, kPacketPlayerId, kPacketPlayerName, kPacketJoin}) {
        EXPECT_FALSE(SenderMayUse(senders, MakePacket(type, 0, 101), 12)) << int(type);
        EXPECT_TRUE(SenderMayUse(senders, MakePacket(type, 0, 102), 12)) << int(type);
    }
    EXPECT_TRUE(SenderMayUse(senders, MakeRegistration(false, false, "New"), 12));
}

// Ids count up in the order registrations come; one past its connection's
// share, or past the total, is answered without an id and takes none.
TEST_F(HostHandling, RegistrationsPastTheConnectionsShareOrTheTotalGetNoId) {
    for (size_t i = 0; i + 1 < kMaxPlayersPerConnection; ++i) AddRemote(5000 + static_cast<int32_t>(i), 11);
    AddRemote(9000, 12);
    std::vector<int32_t> ids;
    for (int32_t connection : {11, 11, 12, 11}) ids.push_back(Register(connection));
    EXPECT_EQ(ids, (std::vector<int32_t>{101, kNoPlayerId, 102, kNoPlayerId}));
    EXPECT_EQ(session.remotePlayers.size(), kMaxPlayersPerConnection + 2);

    session.remotePlayers.clear();
    for (size_t i = 0; i < kMaxRemotePlayers; ++i) AddRemote(200 + static_cast<int32_t>(i), 1000 + static_cast<int32_t>(i));
    EXPECT_EQ(Register(13), kNoPlayerId);
    session.remotePlayers.pop_back();
    EXPECT_EQ(Register(13), 103);
}

// A host that has given the largest id starts again at 101, passing over
// the ids its listed players still have.
TEST_F(HostHandling, IdsStartAgainAt101AfterTheLargestPassingOverIdsInUse) {
    AddRemote(101, 11);
    AddRemote(103, 12);
    session.nextId = INT_MAX - 1;
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(Register(13 + i));
    EXPECT_EQ(ids, (std::vector<int32_t>{INT_MAX - 1, INT_MAX, 102, 104}));
    EXPECT_EQ(session.remotePlayers.size(), 6u);
}

TEST_F(HostHandling, DisconnectForgetsEveryPlayerOfTheConnection) {
    AddRemote(101, 11);
    AddRemote(102, 12);
    AddRemote(103, 11);
    ForgetConnection(session, 11);
    ASSERT_EQ(session.remotePlayers.size(), 1u);
    EXPECT_EQ(session.remotePlayers.front().id, 102);
}

class ClientHandling : public testing::Test {
protected:
    SessionPlayer& AddLocal(Registration registration, int32_t id = -1) {
        SessionPlayer& p = session.localPlayers.emplace_back();
        p.registration = registration;
        p.id = id;
        return p;
    }
    // Handles messages as the session thread does, from the client socket
    // unless a connection is given; returns what was not consumed.
    size_t Handle(std::vector<NetPacket> packets, int32_t connection = kFromClientSocket) {
        std::vector<IncomingMessage> incoming;
        for (const NetPacket& p : packets) incoming.push_back(IncomingMessage{&p, connection});
        HandleLocally(session, incoming, outbox);
        size_t left = 0;
        for (const IncomingMessage& m : incoming) left += m.consumed ? 0 : 1;
        return left;
    }

    NetSession session;
    SessionOutbox outbox;
};

// Each answer goes to the first registration still waiting, in creation
// order: an id to a given-up player goes back, a refusal of one is dropped
// with it, and a refusal of one waiting fails it alone.
TEST_F(ClientHandling, IdsAndRefusalsGoInOrderAndAGivenUpPlayersIdGoesBack) {
    AddLocal(Registration::kNumbered, 150);
    AddLocal(Registration::kAbandoned);
    AddLocal(Registration::kAbandoned);
    SessionPlayer& refused = AddLocal(Registration::kSent);
    SessionPlayer& waiting = AddLocal(Registration::kSent);
    SessionPlayer& unsent = AddLocal(Registration::kCreated);
    EXPECT_EQ(Handle({MakePacket(kPacketIdAssigned, 100, 0), MakePacket(kPacketIdAssigned, -1, 0),
                      MakePacket(kPacketIdAssigned, 201, 0), MakePacket(kPacketIdAssigned, kNoPlayerId, 0),
                      MakePacket(kPacketIdAssigned, kNoPlayerId, 0), MakePacket(kPacketIdAssigned, 202, 0),
                      MakePacket(kPacketIdAssigned, 203, 0)}),
              0u);
    EXPECT_EQ(session.localPlayers.size(), 4u);
    EXPECT_EQ(refused.registration, Registration::kRefused);
    EXPECT_EQ(refused.VisibleId(), -2);
    EXPECT_EQ(waiting.registration, Registration::kNumbered);
    EXPECT_EQ(waiting.id, 202);
    EXPECT_EQ(unsent.registration, Registration::kCreated);
    std::vector<OutgoingMessage> out = outbox.Messages();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].socket, kFromClientSocket);
    EXPECT_EQ(out[0].packet.type, kPacketRemovePlayer);
    EXPECT_EQ(+out[0].packet.sender, 201);
}

TEST_F(ClientHandling, IdsAndAnswersComeOnlyFromTheHost) {
    SessionPlayer& waiting = AddLocal(Registration::kSent);
    NetPacket answer = MakePacket(kPacketCountPlayers, 102, 0);
    EXPECT_EQ(Handle({MakePacket(kPacketIdAssigned, 150, 0), answer}, 11), 2u);
    EXPECT_EQ(Handle({MakePacket(kPacketIdAssigned, 150, 7), MakePacket(kPacketCountPlayers, 102, 7)}), 2u);
    EXPECT_EQ(waiting.registration, Registration::kSent);
    EXPECT_TRUE(session.replies.empty());
    EXPECT_EQ(Handle({answer}), 0u);
    EXPECT_EQ(session.replies.size(), 1u);
}

TEST_F(ClientHandling, TextGoesToItsPlayerUpToTheQueueLimit) {
    SessionPlayer& unnumbered = AddLocal(Registration::kCreated);
    SessionPlayer& reader = AddLocal(Registration::kNumbered, 105);
    NetPacket text = MakePacket(kPacketText, 105, 101);
    for (size_t i = 0; i < kMaxQueuedMessages + 5; ++i) EXPECT_EQ(Handle({text}), 0u);
    EXPECT_EQ(reader.messages.size(), kMaxQueuedMessages);
    // A message for everybody reaches players without an id yet and goes on.
    text.target = -1;
    EXPECT_EQ(Handle({text}, 11), 1u);
    EXPECT_EQ(unnumbered.messages.size(), 1u);
    text.target = 106;
    EXPECT_EQ(Handle({text}), 1u);
}

}  // namespace
