// Batches of messages on one socket: written with as few system calls as
// room allows and read together, exactly as one call per message would.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "hawknl/MessageBatches.h"
#include "hawknl/NetLibrary.h"
#include "hawknl/NlFrame.h"
#include "hawknl/SocketTable.h"
#include "support/LoopbackPair.h"

namespace {

using testsupport::LoopbackPair;

class Batches : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nlInit()); }
    void TearDown() override { nlShutdown(); }
};

TEST_F(Batches, WriteFramesEveryMessageInOrderWhateverItsSize) {
    // Short ones are copied together, long ones handed over where they are,
    // and more than one system call's worth of pieces is split between
    // whole messages.
    std::vector<std::vector<size_t>> batches = {
        {0, 1, 20, 512, 513, 1044, 16384, 3},
        std::vector<size_t>(1500, 600),
        {},
    };
    for (size_t i = 0; i < 1200; ++i) batches[2].push_back(i % 2 ? 10 : 700);
    for (const std::vector<size_t>& sizes : batches) {
        LoopbackPair pair;
        ASSERT_GE(pair.peer, 0);
        // A host's connection: what the system does not take at once waits.
        int32_t socket = hawknl::AdoptAccepted(pair.local, NL_RELIABLE_PACKETS, false);
        std::vector<std::string> texts;
        std::string expected;
        for (size_t i = 0; i < sizes.size(); ++i) {
            texts.push_back(std::string(sizes[i], static_cast<char>('a' + i % 26)));
            expected += NlFrame(texts.back());
        }
        std::vector<NLmessage> messages;
        for (const std::string& t : texts) messages.push_back({t.data(), static_cast<int32_t>(t.size())});
        ASSERT_EQ(nlWriteMessages(socket, messages.data(), static_cast<int32_t>(messages.size())),
                  static_cast<int32_t>(messages.size()));
        EXPECT_TRUE(pair.ReadAtPeer(expected.size()) == expected) << sizes.size() << " messages";
        nlClose(socket);
    }
}

// On a connection this side made, a batch that would take the send queue
// past its limit stops before the message that does not fit: the peer gets
// exactly the messages counted, whole, and the connection stays.
TEST_F(Batches, OwnConnectionWithoutRoomWritesWholeMessagesAndStays) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t socket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    std::string text(600, 'm');
    std::vector<NLmessage> messages(20000, NLmessage{text.data(), static_cast<int32_t>(text.size())});
    int32_t written = nlWriteMessages(socket, messages.data(), static_cast<int32_t>(messages.size()));
    ASSERT_GE(written, 0);
    ASSERT_LT(written, static_cast<int32_t>(messages.size()));  // 12 MB cannot all wait
    std::string expected;
    for (int32_t i = 0; i < written; ++i) expected += NlFrame(text);
    EXPECT_TRUE(pair.ReadAtPeer(expected.size()) == expected) << written << " messages";
    NLmessage after[] = {{"ok", 2}};
    EXPECT_EQ(nlWriteMessages(socket, after, 1), 1);
    EXPECT_EQ(pair.ReadAtPeer(6), NlFrame("ok"));
    nlClose(socket);
}

TEST_F(Batches, WriteRefusesAMessageAbovePacketSizeWithoutWritingAny) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t socket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    std::string small = "hi", huge(NL_MAX_PACKET_LENGTH + 1, 'x');
    NLmessage messages[] = {{small.data(), 2}, {huge.data(), static_cast<int32_t>(huge.size())}};
    EXPECT_EQ(nlWriteMessages(socket, messages, 2), -1);
    EXPECT_EQ(nlGetError(), NL_PACKET_SIZE);
    NLmessage after[] = {{"ok", 2}};
    ASSERT_EQ(nlWriteMessages(socket, after, 1), 1);
    EXPECT_EQ(pair.ReadAtPeer(6), NlFrame("ok"));
    EXPECT_EQ(nlWriteMessages(12345, after, 1), -1);
    EXPECT_EQ(nlGetError(), NL_INVALID_SOCKET);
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
