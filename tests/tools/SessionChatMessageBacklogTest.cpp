// What the chat demo takes from the session into a backlog of its own: a
// session without a connection, whose one local player's queue the test
// fills as the session thread would.
#include <gtest/gtest.h>

#include <string>

#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"
#include "tools/demos/session-chat/MessageBacklog.h"

namespace {

constexpr int32_t kPlayer = 101;
constexpr int32_t kSender = 202;

class SessionChatMessageBacklog : public ::testing::Test {
protected:
    void SetUp() override {
        g_netSession = new NetSession();
        SessionPlayer& player = g_netSession->localPlayers.emplace_back();
        player.id = kPlayer;
        player.registration = Registration::kNumbered;
    }
    void TearDown() override {
        delete g_netSession;
        g_netSession = nullptr;
    }

    // Queues count messages "m<N>", numbered on from the last, for the
    // player, and lets the backlog take what is queued.
    void ArriveAndTake(int count) {
        SessionPlayer& player = g_netSession->localPlayers.front();
        for (int i = 0; i < count; ++i, ++sent_) {
            NetPacket message = MakePacket(kPacketText, kPlayer, kSender);
            const std::string text = "m" + std::to_string(sent_);
            SetPayloadText(message, text.c_str(), text.size());
            player.messages.push_back(message);
        }
        backlog_.Take(StringValue(std::to_string(kPlayer).c_str()));
    }

    // Expects the next count entries to be the messages numbered from
    // first on, in order.
    void ExpectMessages(int first, int count) {
        for (int i = first; i < first + count; ++i) {
            BackloggedMessage entry;
            ASSERT_TRUE(backlog_.Next(entry)) << "no message m" << i;
            ASSERT_EQ(entry.kind, BackloggedMessage::Kind::kMessage) << "m" << i;
            ASSERT_EQ(entry.sender, std::to_string(kSender));
            ASSERT_EQ(entry.text, "m" + std::to_string(i));
        }
    }

    MessageBacklog backlog_;
    int sent_ = 0;
};

// Past 16,384 messages the backlog drops newer ones and says how many,
// after those it kept; a take that finds the session's queue full (1,024
// messages: newer ones may have been dropped there) is followed by a note.
TEST_F(SessionChatMessageBacklog, KeepsAtMost16384MessagesAndSaysWhereMessagesWereOrMayBeLost) {
    constexpr int kTakes = 17;
    constexpr int kEachTake = 1000;
    for (int take = 0; take < kTakes; ++take) ArriveAndTake(kEachTake);
    ExpectMessages(0, static_cast<int>(kMaxBackloggedMessages));
    BackloggedMessage entry;
    ASSERT_TRUE(backlog_.Next(entry));
    EXPECT_EQ(entry.kind, BackloggedMessage::Kind::kDroppedHere);
    EXPECT_EQ(entry.dropped, kTakes * kEachTake - kMaxBackloggedMessages);

    ArriveAndTake(static_cast<int>(kMaxQueuedMessages));
    ExpectMessages(kTakes * kEachTake, static_cast<int>(kMaxQueuedMessages));
    ASSERT_TRUE(backlog_.Next(entry));
    EXPECT_EQ(entry.kind, BackloggedMessage::Kind::kSessionQueueWasFull);
    EXPECT_FALSE(backlog_.Next(entry));
    EXPECT_TRUE(backlog_.Empty());
}

}  // namespace
