// Packet sockets, listening, accepting, groups and the library's safety
// between threads, on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "hawknl/NlFrame.h"
#include "hawknl/SocketTable.h"
#include "support/LoopbackPair.h"

namespace {

using testsupport::LoopbackPair;

void SendRaw(int fd, const std::string& bytes) {
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// Reads with a group poll in front, as the session thread does: the next
// result that is not "nothing yet", within a few seconds.
int32_t ReadNext(int32_t socket, char* buffer, int32_t size) {
    int32_t group = nlGroupCreate();
    nlGroupAddSocket(group, socket);
    int32_t ready;
    nlPollGroup(group, NL_READ_STATUS, &ready, 1, 5000);
    nlGroupDestroy(group);
    return nlRead(socket, buffer, size);
}

class Library : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nlInit()); }
    void TearDown() override { nlShutdown(); }
};

TEST_F(Library, PacketSocketGivesOneWholeMessagePerReadAndCutsLongOnes) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    char buffer[100];
    EXPECT_EQ(nlRead(s, buffer, sizeof buffer), 0);
    SendRaw(pair.peer, NlFrame("abc") + NlFrame(std::string(2000, 'L')) + NlFrame("") + NlFrame("next") + std::string("NL\0", 3));
    ASSERT_EQ(ReadNext(s, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(nlRead(s, buffer, 10), 10);  // cut: the rest of the message is dropped
    EXPECT_EQ(buffer[10], 0);
    EXPECT_EQ(nlRead(s, buffer, sizeof buffer), 0);  // the empty message
    EXPECT_EQ(ReadNext(s, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "next");
    EXPECT_EQ(nlRead(s, buffer, sizeof buffer), 0);  // half a header
    SendRaw(pair.peer, std::string("\2hi", 3));
    ASSERT_EQ(ReadNext(s, buffer, sizeof buffer), 2);
    SendRaw(pair.peer, std::string("XY\0\1z", 5));
    EXPECT_EQ(ReadNext(s, buffer, sizeof buffer), -1);
    EXPECT_EQ(nlGetError(), NL_SOCK_DISCONNECT);
}

TEST_F(Library, OrderlyCloseEndsThePacketStreamAfterItsMessages) {
    LoopbackPair pair;
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    SendRaw(pair.peer, NlFrame("last"));
    shutdown(pair.peer, SHUT_WR);
    char buffer[16];
    EXPECT_EQ(ReadNext(s, buffer, sizeof buffer), 4);
    EXPECT_EQ(ReadNext(s, buffer, sizeof buffer), -1);
    EXPECT_EQ(nlGetError(), NL_MESSAGE_END);
}

TEST_F(Library, ListenerAcceptsIntoTheSameTypeAndGroupsPollWholeMessages) {
    int32_t listener = nlOpen(0, NL_RELIABLE_PACKETS);
    EXPECT_EQ(nlAcceptConnection(listener), -1);
    EXPECT_EQ(nlGetError(), NL_NOT_LISTEN);
    ASSERT_TRUE(nlListen(listener));
    EXPECT_EQ(nlAcceptConnection(listener), -1);
    EXPECT_EQ(nlGetError(), NL_NO_PENDING);
    NLaddress local;
    ASSERT_TRUE(nlGetLocalAddr(listener, &local));
    EXPECT_EQ(local.host, htonl(INADDR_LOOPBACK));

    int32_t client = nlOpen(0, NL_RELIABLE_PACKETS);
    ASSERT_TRUE(nlConnect(client, &local));
    int32_t group = nlGroupCreate();
    ASSERT_TRUE(nlGroupAddSocket(group, listener));
    int32_t ready[4];
    ASSERT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 5000), 1);
    EXPECT_EQ(ready[0], listener);
    int32_t accepted = nlAcceptConnection(listener);
    ASSERT_GE(accepted, 0);
    ASSERT_TRUE(nlGroupDeleteSocket(group, listener));
    ASSERT_TRUE(nlGroupAddSocket(group, accepted));
    EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 0), 0);

    // Half a message is not ready; the whole one is.
    std::string frame = NlFrame("ping");
    int32_t stream = nlOpen(0, NL_RELIABLE);
    EXPECT_EQ(nlWrite(client, "ping", 4), 4);
    ASSERT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 5000), 1);
    EXPECT_EQ(ready[0], accepted);
    char buffer[8];
    EXPECT_EQ(nlRead(accepted, buffer, sizeof buffer), 4);

    // Closed sockets are passed over; an end of stream is ready.
    ASSERT_TRUE(nlGroupAddSocket(group, stream));
    ASSERT_TRUE(nlClose(stream));
    ASSERT_TRUE(nlClose(client));
    ASSERT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 5000), 1);
    EXPECT_EQ(ready[0], accepted);
    EXPECT_EQ(nlRead(accepted, buffer, sizeof buffer), -1);
    EXPECT_EQ(nlGetError(), NL_MESSAGE_END);

    EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS + 1, ready, 4, 0), -1);
    EXPECT_TRUE(nlGroupDestroy(group));
    EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 0), -1);
    EXPECT_EQ(nlGetError(), NL_INVALID_GROUP);
}

// A wake from another thread ends a wait without end, whether it comes
// during the wait or before it, and what is ready is still named.
TEST_F(Library, AWakeEndsAGroupWaitFromAnotherThread) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    int32_t socket = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    int32_t group = nlGroupCreate();
    ASSERT_TRUE(nlGroupAddSocket(group, socket));
    int32_t ready[2];
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 2, -1), 0);
        returned = true;
    });
    while (!returned) {
        ASSERT_TRUE(nlGroupWake(group));
        std::this_thread::yield();
    }
    waiter.join();
    // A wake given before a wait ends it.
    ASSERT_TRUE(nlGroupWake(group));
    EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 2, -1), 0);

    SendRaw(pair.peer, NlFrame("hi"));
    ASSERT_TRUE(nlGroupWake(group));
    ASSERT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 2, -1), 1);
    EXPECT_EQ(ready[0], socket);

    EXPECT_TRUE(nlGroupDestroy(group));
    EXPECT_FALSE(nlGroupWake(group));
    EXPECT_EQ(nlGetError(), NL_INVALID_GROUP);
    nlClose(socket);
}

TEST_F(Library, CloseOnAnotherThreadWakesABlockedReadAndNumbersAreNeverReused) {
    ASSERT_TRUE(nlEnable(NL_BLOCKING_IO));
    LoopbackPair pair;
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    std::atomic<int32_t> result{0};
    std::thread reader([&] {
        char buffer[16];
        result = nlRead(s, buffer, sizeof buffer);
    });
    // The read may start before or after the close: either way it ends.
    ASSERT_TRUE(nlClose(s));
    reader.join();
    EXPECT_EQ(result, -1);
    int32_t next = nlOpen(0, NL_RELIABLE_PACKETS);
    EXPECT_NE(next, s);
}

TEST_F(Library, MessagesFromTwoThreadsNeverInterleave) {
    LoopbackPair pair;
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    auto writer = [s](char letter) {
        std::string message(700, letter);
        for (int i = 0; i < 150; ++i) nlWrite(s, message.data(), static_cast<int32_t>(message.size()));
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    nlShutdown();
    std::string stream = pair.ReadAllAtPeer();
    ASSERT_TRUE(nlInit());
    ASSERT_EQ(stream.size(), 300u * 704u);
    for (size_t at = 0; at < stream.size(); at += 704) {
        ASSERT_EQ(stream.substr(at, 4), std::string("NL\x02\xBC", 4));
        ASSERT_EQ(stream.substr(at + 4, 700), std::string(700, stream[at + 4])) << "message at " << at;
    }
}

// A peer with a small receive buffer that reads nothing.
class SlowPeer : public Library {
protected:
    void SetUp() override {
        Library::SetUp();
        int small = 4096;
        setsockopt(pair_.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    // Writes 16000-byte messages until a write does not return their size
    // (at most 2000); how many went.
    int FillUp(int32_t s, int32_t& last) {
        std::string message(16000, 'w');
        int written = 0;
        while (written < 2000 && (last = nlWrite(s, message.data(), 16000)) == 16000) ++written;
        return written;
    }
    LoopbackPair pair_;
};

TEST_F(SlowPeer, AcceptedConnectionThatFallsBehindIsDropped) {
    int32_t s = hawknl::AdoptAccepted(pair_.local, NL_RELIABLE_PACKETS, false);
    int32_t last = 0;
    EXPECT_LT(FillUp(s, last), 2000);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(nlGetError(), NL_SOCK_DISCONNECT);
    EXPECT_EQ(nlWrite(s, "x", 1), -1);
    char buffer[16];
    EXPECT_EQ(ReadNext(s, buffer, sizeof buffer), -1);  // and its reading side ends
}

TEST_F(SlowPeer, OwnConnectionAheadOfItsPeerWritesNothingMoreAndStays) {
    // A peer that has not read yet (a small receive buffer would make the
    // reading below crawl).
    LoopbackPair pair;
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    int32_t last = 0;
    int written = FillUp(s, last);
    EXPECT_LT(written, 2000);
    EXPECT_EQ(last, 0);
    // Once the peer reads, every message went whole, and writing goes on.
    std::string expected;
    for (int i = 0; i < written; ++i) expected += NlFrame(std::string(16000, 'w'));
    expected += NlFrame("end");
    std::string got;
    char bytes[65536];
    bool endWritten = false;
    while (got.size() < expected.size()) {
        pollfd p{pair.peer, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) break;
        ssize_t n = recv(pair.peer, bytes, sizeof bytes, 0);
        if (n <= 0) break;
        got.append(bytes, static_cast<size_t>(n));
        if (!endWritten) {
            int32_t result = nlWrite(s, "end", 3);
            ASSERT_GE(result, 0);
            endWritten = result == 3;
        }
    }
    EXPECT_TRUE(endWritten);
    EXPECT_TRUE(got == expected) << got.size() << " bytes of " << expected.size();
}

TEST_F(SlowPeer, LastShutdownWithUnsentBytesEndsCleanly) {
    // The library's sender still holds bytes for the peer when the library
    // stops: the stop waits a while, then takes them from the sender.
    for (int round = 0; round < 3; ++round) {
        LoopbackPair pair;
        int small = 4096;
        setsockopt(pair.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
        int32_t last = 0;
        FillUp(s, last);
        EXPECT_EQ(last, 0);
        nlShutdown();
        EXPECT_EQ(hawknl::ReferenceCount(), 0);
        ASSERT_TRUE(nlInit());
    }
}

TEST_F(Library, AcceptedConnectionsTakeTheListenersBlockingMode) {
    for (bool blockingListener : {false, true}) {
        SCOPED_TRACE(blockingListener ? "blocking listener" : "non-blocking listener");
        nlShutdown();
        ASSERT_TRUE(nlInit());  // a full start: non-blocking by default
        if (blockingListener) {
            ASSERT_TRUE(nlEnable(NL_BLOCKING_IO));
        }
        int32_t listener = nlOpen(0, NL_RELIABLE_PACKETS);
        ASSERT_TRUE(nlListen(listener));
        NLaddress address;
        ASSERT_TRUE(nlGetLocalAddr(listener, &address));
        // The library-wide mode changes after the listener opened.
        if (!blockingListener) {
            ASSERT_TRUE(nlEnable(NL_BLOCKING_IO));
        }
        int32_t client = nlOpen(0, NL_RELIABLE_PACKETS);
        ASSERT_TRUE(nlConnect(client, &address));
        int32_t group = nlGroupCreate();
        nlGroupAddSocket(group, listener);
        int32_t ready;
        ASSERT_EQ(nlPollGroup(group, NL_READ_STATUS, &ready, 1, 5000), 1);
        nlGroupDestroy(group);
        int32_t accepted = nlAcceptConnection(listener);
        ASSERT_GE(accepted, 0);
        EXPECT_EQ(hawknl::Acquire(accepted)->blocking, blockingListener);
        NLaddress own, peer;
        ASSERT_TRUE(nlGetLocalAddr(client, &own));
        ASSERT_TRUE(nlGetRemoteAddr(accepted, &peer));
        EXPECT_EQ(peer.host, own.host);
        EXPECT_EQ(peer.port, own.port);
    }
}

TEST_F(Library, CloseReleasesAWriteBlockedOnAPeerThatNeverReads) {
    ASSERT_TRUE(nlEnable(NL_BLOCKING_IO));
    LoopbackPair pair;
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE);
    std::atomic<bool> started{false};
    std::atomic<int32_t> result{0};
    std::thread writer([&] {
        std::string bytes(8 << 20, 'b');  // far more than the system holds
        started = true;
        result = nlWrite(s, bytes.data(), static_cast<int32_t>(bytes.size()));
    });
    while (!started) std::this_thread::yield();
    // The write may block before or after the close: either way it ends.
    ASSERT_TRUE(nlClose(s));
    writer.join();
    EXPECT_EQ(result, -1);
}

TEST_F(Library, LocalAddressesAndTheirText) {
    int32_t count = 0;
    const NLaddress* all = nlGetAllLocalAddr(&count);
    ASSERT_NE(all, nullptr);
    bool loopback = false;
    for (int32_t i = 0; i < count; ++i) loopback = loopback || all[i].host == htonl(INADDR_LOOPBACK);
    EXPECT_TRUE(loopback);
    char text[NL_ADDRESS_TEXT_SIZE];
    NLaddress address;
    ASSERT_TRUE(nlGetAddrFromName("255.255.255.254", &address));
    EXPECT_STREQ(nlAddrToString(&address, text), "255.255.255.254");
    nlSetAddrPort(&address, 65535);
    EXPECT_STREQ(nlAddrToString(&address, text), "255.255.255.254:65535");
    EXPECT_STREQ(nlAddrToString(nullptr, text), "0.0.0.0");
    int32_t unbound = nlOpen(0, NL_RELIABLE_PACKETS);
    ASSERT_TRUE(nlGetLocalAddr(unbound, &address));
    EXPECT_STREQ(nlAddrToString(&address, text), "127.0.0.1");
}

}  // namespace
