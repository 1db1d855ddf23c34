// Batches of messages on one socket: a frame batch written in one piece and
// the messages received read together, exactly as one call per message
// would.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "hawknl/FrameBatch.h"
#include "hawknl/NetLibrary.h"
#include "hawknl/NlFrame.h"
#include "hawknl/SocketTable.h"
#include "support/FullSendQueue.h"
#include "support/LoopbackPair.h"

namespace {

using testsupport::LoopbackPair;

class Batches : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nlInit()); }
    void TearDown() override { nlShutdown(); }
};

// A batch of any messages, many more than the system takes at once, goes
// out whole and in order on a host's connection (the rest waits for the
// library's sender thread).
TEST_F(Batches, AFrameBatchGoesOutInOrderWhateverItsMessages) {
    std::vector<std::vector<size_t>> batches = {
        {0, 1, 20, 512, 513, 1044, NL_MAX_PACKET_LENGTH, 3},
        std::vector<size_t>(1500, 600),
    };
    for (const std::vector<size_t>& sizes : batches) {
        LoopbackPair pair;
        ASSERT_GE(pair.peer, 0);
        int32_t socket = hawknl::AdoptAccepted(pair.local, NL_RELIABLE_PACKETS, false);
        hawknl::FrameBatch batch;
        std::string expected;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::string text(sizes[i], static_cast<char>('a' + i % 26));
            char* room = batch.Append(text.size());
            ASSERT_NE(room, nullptr);
            std::memcpy(room, text.data(), text.size());
            expected += NlFrame(text);
        }
        ASSERT_EQ(nlWriteFrameBatch(socket, batch), static_cast<int32_t>(sizes.size()));
        EXPECT_TRUE(pair.ReadAtPeer(expected.size()) == expected) << sizes.size() << " messages";
        nlClose(socket);
    }
}

// On a connection this side made, a batch that would take the send queue
// past its limit is written not at all, and the connection stays: once the
// peer has read, the same batch goes out whole.
TEST_F(Batches, AFrameBatchWithoutRoomOnAnOwnConnectionWaitsWhole) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t socket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    const size_t queued = testsupport::FillSendQueue(socket);
    ASSERT_GT(queued, 0u);
    hawknl::FrameBatch batch;
    std::string expected;
    for (const std::string& text : {std::string(300, 'x'), std::string("after")}) {
        std::memcpy(batch.Append(text.size()), text.data(), text.size());
        expected += NlFrame(text);
    }
    ASSERT_EQ(nlWriteFrameBatch(socket, batch), 0);
    std::string received = pair.ReadAtPeer(queued);
    ASSERT_EQ(received.size(), queued);
    EXPECT_EQ(received.find('x'), std::string::npos);
    ASSERT_EQ(nlWriteFrameBatch(socket, batch), 2);
    EXPECT_TRUE(pair.ReadAtPeer(expected.size()) == expected);
    nlClose(socket);
}

// A batch holds whole frames by the way it is built (a message longer than
// a packet is refused) and goes out as it is; a socket that is not a packet
// socket refuses it.
TEST_F(Batches, AFrameBatchGoesOutAsItWasBuilt) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t socket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    const std::string texts[] = {"one", "", std::string(NL_MAX_PACKET_LENGTH, 'z')};
    hawknl::FrameBatch batch;
    std::string good;
    for (const std::string& text : texts) {
        char* room = batch.Append(text.size());
        ASSERT_NE(room, nullptr);
        std::memcpy(room, text.data(), text.size());
        good += NlFrame(text);
    }
    EXPECT_EQ(batch.Append(NL_MAX_PACKET_LENGTH + 1), nullptr);
    EXPECT_EQ(nlWriteFrameBatch(socket, batch), 3);
    EXPECT_TRUE(pair.ReadAtPeer(good.size()) == good);
    batch.Clear();
    EXPECT_EQ(nlWriteFrameBatch(socket, batch), 0);
    nlClose(socket);

    LoopbackPair other;
    int32_t plain = hawknl::AdoptDescriptor(other.local, NL_RELIABLE);
    batch.Append(2);
    EXPECT_EQ(nlWriteFrameBatch(plain, batch), -1);
    EXPECT_EQ(nlGetError(), NL_INVALID_ENUM);
    nlClose(plain);
    EXPECT_EQ(nlWriteFrameBatch(12345, batch), -1);
    EXPECT_EQ(nlGetError(), NL_INVALID_SOCKET);
}

TEST_F(Batches, ReadTakesUpToCountOrUntilTheSinkWantsNoMoreThenTellsTheEnd) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t socket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    std::string sent;
    for (const char* text : {"one", "two", "three", "four", "five", "six"}) sent += NlFrame(text);
    ASSERT_EQ(send(pair.peer, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
    shutdown(pair.peer, SHUT_WR);

    struct Taken {
        std::vector<std::string> texts;
        std::string last;  // the sink wants no more after this one
    } taken;
    auto sink = [](void* context, const void* data, int32_t size) {
        auto& t = *static_cast<Taken*>(context);
        t.texts.emplace_back(static_cast<const char*>(data), size);
        return t.texts.back() != t.last;
    };
    int32_t group = nlGroupCreate();
    nlGroupAddSocket(group, socket);
    // Waits for the next whole message (or the end), then reads.
    auto readSome = [&](int32_t count) {
        int32_t ready;
        nlPollGroup(group, NL_READ_STATUS, &ready, 1, 5000);
        return nlReadMessages(socket, count, sink, &taken);
    };
    while (taken.texts.size() < 3) ASSERT_GE(readSome(3 - static_cast<int32_t>(taken.texts.size())), 0);
    EXPECT_EQ(taken.texts, (std::vector<std::string>{"one", "two", "three"}));
    taken.last = "four";
    while (taken.texts.size() < 4) ASSERT_GE(readSome(10), 0);
    EXPECT_EQ(taken.texts.size(), 4u);  // "five" waits for the next call
    while (taken.texts.size() < 6) ASSERT_GE(readSome(10), 0);
    EXPECT_EQ(taken.texts.back(), "six");
    EXPECT_EQ(readSome(10), -1);
    EXPECT_EQ(nlGetError(), NL_MESSAGE_END);
    EXPECT_EQ(taken.texts.size(), 6u);
    nlGroupDestroy(group);
}

}  // namespace
