/*
 * Tests the library's start and stop count and its plain reads and writes on sockets adopted from
 * one end of a loopback pair. nlInit and nlShutdown are counted: only the shutdown that brings the
 * count to zero closes the adopted sockets, which lets the peer read everything up to the end.
 * Failures come back as -1 or false, and nlGetError gives the reason. A packet socket puts a
 * header before each message, while a stream socket writes bytes unchanged.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"
#include "support/LoopbackPair.h"

namespace {

using testsupport::LoopbackPair;

TEST(NetLibrary, ShutdownWithoutStartDoesNothing) {
    ASSERT_EQ(hawknl::ReferenceCount(), 0);
    nlShutdown();
    nlShutdown();
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
    // Before any nlInit, a write fails with NL_NO_NETWORK and adopting a descriptor gives -1.
    EXPECT_EQ(nlWrite(1, "x", 1), -1);
    EXPECT_EQ(nlGetError(), NL_NO_NETWORK);
    EXPECT_EQ(hawknl::AdoptDescriptor(0, NL_RELIABLE), -1);
    ASSERT_TRUE(nlInit());
    EXPECT_EQ(hawknl::ReferenceCount(), 1);
    nlShutdown();
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

TEST(NetLibrary, PacketSocketFramesEveryMessage) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    ASSERT_TRUE(nlInit());
    int32_t packets = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    ASSERT_GE(packets, 0);
    std::string big(300, 'q');
    EXPECT_EQ(nlWrite(packets, "abc", 3), 3);
    EXPECT_EQ(nlWrite(packets, big.data(), static_cast<int32_t>(big.size())), 300);
    EXPECT_EQ(nlWrite(packets, "", 0), 0);
    std::string tooBig(NL_MAX_PACKET_LENGTH + 1, 'x');
    EXPECT_EQ(nlWrite(packets, tooBig.data(), static_cast<int32_t>(tooBig.size())), -1);
    EXPECT_EQ(nlGetError(), NL_PACKET_SIZE);
    EXPECT_TRUE(nlClose(packets));
    // The first close frees the number, so a second close and a later write both report
    // NL_INVALID_SOCKET.
    EXPECT_FALSE(nlClose(packets));
    EXPECT_EQ(nlGetError(), NL_INVALID_SOCKET);
    EXPECT_EQ(nlWrite(packets, "abc", 3), -1);
    EXPECT_EQ(nlGetError(), NL_INVALID_SOCKET);
    // The last shutdown closes the socket, so the peer's read below reaches the end of the stream.
    nlShutdown();
    // Each header is "NL" then the length, high byte first: 3 gives \0\3, 300 (0x012C) gives
    // \1\x2c, and 0 gives \0\0. The refused oversized message adds no bytes.
    std::string expected = std::string("NL\0\3abc", 7) + std::string("NL\1\x2c", 4) + big + std::string("NL\0\0", 4);
    EXPECT_EQ(pair.ReadAllAtPeer(), expected);
}

TEST(NetLibrary, StreamSocketWritesBytesAsTheyAre) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    ASSERT_TRUE(nlInit());
    int32_t stream = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE);
    EXPECT_EQ(nlWrite(stream, "GET / HTTP/1.0\r\n", 16), 16);
    EXPECT_TRUE(nlClose(stream));
    nlShutdown();
    EXPECT_EQ(pair.ReadAllAtPeer(), "GET / HTTP/1.0\r\n");
}

TEST(NetLibrary, LastReferenceClosesEverySocket) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    ASSERT_TRUE(nlInit());
    ASSERT_TRUE(nlInit());
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE);
    nlShutdown();
    EXPECT_EQ(nlWrite(s, "x", 1), 1);  // one reference left: still open
    nlShutdown();
    EXPECT_EQ(nlWrite(s, "y", 1), -1);
    EXPECT_EQ(pair.ReadAllAtPeer(), "x");  // and the peer sees the end
}

TEST(NetLibrary, WriteToAClosedPeerFails) {
    LoopbackPair pair;
    ASSERT_GE(pair.peer, 0);
    ASSERT_TRUE(nlInit());
    int32_t s = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE_PACKETS);
    close(pair.peer);
    pair.peer = -1;
    std::string block(65536, 'b');
    int32_t result = 0;
    // Once the peer has closed, the first writes can still succeed, so the loop tries up to 100
    // times until one reports -1.
    for (int i = 0; i < 100 && result != -1; ++i) result = nlWrite(s, block.data(), 1000);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(nlGetError(), NL_SOCK_DISCONNECT);
    nlShutdown();
}

}  // namespace

namespace {

TEST(NetLibrary, StreamSocketReadsUntilThePeerCloses) {
    EXPECT_FALSE(nlEnable(NL_BLOCKING_IO));  // not started
    EXPECT_EQ(nlGetError(), NL_NO_NETWORK);
    EXPECT_EQ(nlOpen(0, NL_RELIABLE), -1);
    ASSERT_TRUE(nlInit());
    EXPECT_TRUE(nlSelectNetwork(NL_IP));
    // Only NL_IP is accepted here, and the unknown value 63 passed to nlEnable sets
    // NL_INVALID_ENUM.
    EXPECT_FALSE(nlSelectNetwork(4));
    EXPECT_FALSE(nlEnable(63));
    EXPECT_EQ(nlGetError(), NL_INVALID_ENUM);
    NLaddress address;
    EXPECT_FALSE(nlSetAddrPort(&address, 80));
    EXPECT_FALSE(nlGetAddrFromName("", &address));
    ASSERT_TRUE(nlGetAddrFromName("127.0.0.1", &address));
    EXPECT_EQ(address.host, htonl(INADDR_LOOPBACK));

    LoopbackPair pair;  // a non-blocking stream socket first
    ASSERT_GE(pair.peer, 0);
    int32_t stream = hawknl::AdoptDescriptor(pair.local, NL_RELIABLE);
    // With the descriptor made non-blocking, nlRead returns 0 when nothing has arrived instead of
    // waiting.
    fcntl(pair.local, F_SETFL, fcntl(pair.local, F_GETFL) | O_NONBLOCK);
    char buffer[16];
    EXPECT_EQ(nlRead(stream, buffer, sizeof buffer), 0);
    ASSERT_EQ(send(pair.peer, "abc", 3, 0), 3);
    shutdown(pair.peer, SHUT_WR);
    int32_t n = 0;
    // A 0 means nothing yet, so the loop retries with 1 ms sleeps for up to about a second.
    for (int tries = 0; tries < 1000 && n == 0; ++tries) {
        n = nlRead(stream, buffer, sizeof buffer);
        if (n == 0) usleep(1000);
    }
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n > 0 ? n : 0)), "abc");
    // After the data is used up and the peer's write side has shut, the next read gives -1 and
    // NL_MESSAGE_END.
    for (int tries = 0; tries < 1000 && n >= 0; ++tries) {
        n = nlRead(stream, buffer, sizeof buffer);
        if (n == 0) usleep(1000);
    }
    EXPECT_EQ(n, -1);
    EXPECT_EQ(nlGetError(), NL_MESSAGE_END);
    nlShutdown();
}

}  // namespace
