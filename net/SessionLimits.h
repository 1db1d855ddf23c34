// The limits and fixed numbers of network sessions, with what happens when
// one is reached.
#pragma once

#include <cstddef>
#include <cstdint>

// Port of a session when the program names none (or one that is not a port).
constexpr uint16_t kDefaultSessionPort = 26000;
// The first player id a host gives. Ids go up by one in the order the host
// receives registrations; after INT32_MAX they start again at 101, passing
// over ids that listed players still have, so no sequence of registrations
// and removals uses them up.
constexpr int32_t kFirstPlayerId = 101;

// Connections a host keeps at once, its own client connection included.
// When they are all open, a newcomer takes the place of the oldest
// connection that holds no player (its own client connection excepted);
// when every one holds a player, the newcomer is accepted and closed.
constexpr size_t kMaxConnections = 100;
// How long after it was accepted a connection must hold a player, or the
// host closes it (ms, real time): one that has registered none, and one
// that has removed every player it registered. The host's own client
// connection excepted.
constexpr int kUnregisteredConnectionMs = 5000;
// Players a host lists, per connection and in all. A registration beyond
// either gets no id: it is answered, in its turn, with an id assignment to
// kNoPlayerId (net/NetPacket.h), and its creator's command fails. The
// connections alone cannot fill the list, so a newcomer always finds room
// for its players.
constexpr size_t kMaxPlayersPerConnection = 16;
constexpr size_t kMaxRemotePlayers = 1600;
static_assert(kMaxConnections * kMaxPlayersPerConnection <= kMaxRemotePlayers);

// Messages kept for one local player that the program does not take; newer
// ones are dropped.
constexpr size_t kMaxQueuedMessages = 1024;
// Answers kept for a request; later ones are dropped.
constexpr size_t kMaxQueuedReplies = 64;
// Bytes of messages the session thread reads in one pass from the client
// connection, and from each ready accepted connection (a message begun
// within them is taken whole); the rest waits for the next pass. Every
// ready connection gets the same share of a pass, so a greedy peer cannot
// crowd the others out: kMaxPassBytes split among them, from 64 KB to
// 256 KB each, so a pass holds at most 6.25 MB of messages from the
// accepted connections (100 at 64 KB) and 256 KB from the client
// connection, each share overrun by at most the message begun within it
// (KB and MB of 1024 and 1024 * 1024 bytes). A large share takes what a busy connection has sent in one
// go, so its recipients get it in one write each rather than in pieces over
// passes.
constexpr size_t kMaxClientBytesPerPass = 256 * 1024;
constexpr size_t kMaxPassBytes = 4 * 1024 * 1024;
constexpr size_t kLeastConnectionBytesPerPass = 64 * 1024;
constexpr size_t kMostConnectionBytesPerPass = 256 * 1024;
constexpr size_t ConnectionShareOfAPass(size_t readyConnections) {
    size_t share = kMaxPassBytes / (readyConnections > 0 ? readyConnections : 1);
    return share < kLeastConnectionBytesPerPass  ? kLeastConnectionBytesPerPass
           : share > kMostConnectionBytesPerPass ? kMostConnectionBytesPerPass
                                                 : share;
}
static_assert(ConnectionShareOfAPass(1) == kMostConnectionBytesPerPass);
static_assert(ConnectionShareOfAPass(kMaxConnections) == kLeastConnectionBytesPerPass);
// Bytes of messages the host's dispatch holds before it writes them, in the
// middle of a pass if need be: a broadcast is copied for every player, so a
// pass of broadcasts among many players would otherwise hold hundreds of
// megabytes.
constexpr size_t kMostPassOutputBytes = 8 * 1024 * 1024;

// How long a command waits for a player id or an answer (ms, real time).
constexpr int kAnswerWaitMs = 2500;
// How long a write on the client connection waits for room when the host
// is behind in reading (the network library keeps at most kSendQueueLimit
// unsent bytes, hawknl/SocketTable.h); then that message is not sent and
// the command that sent it fails. The connection stays (ms, real time).
constexpr int kSendRoomWaitMs = 2500;

// Downloads: the longest wait for the next data from the server (the
// connection itself stands or fails within the network library's
// kConnectTimeoutMs), the longest time a whole download may take from its
// start to the server's close (ms), and the most bytes of a response header
// (up to and with its blank line). A download past any of them fails and
// keeps the old file.
constexpr int kDownloadIdleTimeoutMs = 30000;
constexpr int kDownloadDeadlineMs = 120000;
constexpr size_t kMaxResponseHeaderBytes = 64 * 1024;
