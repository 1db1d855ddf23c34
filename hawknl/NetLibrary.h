// The networking library: reference-counted start and stop, sockets of two
// types over TCP (stream and framed messages), listening and accepting,
// several messages of a socket in one call, socket groups with their polling
// and wake, addresses and the last error. This header holds every call of
// it. This folder is the system's own small stand-in for it.
//
// Every call may be made from several threads at once. Messages written to
// one socket never interleave. Writes on a non-blocking socket never wait:
// what the system does not take at once is kept (at most kSendQueueLimit
// bytes, hawknl/SocketTable.h) and sent by the library's own sender thread.
// The peer of an accepted connection that falls further behind is dropped;
// on other sockets a message that does not fit is not written (nlWrite
// returns 0) and may be written again later. Writes on a blocking socket
// wait, at most kBlockingWriteTimeoutMs for each byte the peer takes. The
// last error is kept per thread and means something only after a call
// returned its failure value.
#pragma once

#include <cstdint>

namespace hawknl {
class FrameBatch;  // hawknl/FrameBatch.h
}

// Networks.
constexpr int32_t NL_IP = 3;

// Socket types.
constexpr int32_t NL_RELIABLE = 16;          // a plain TCP stream
constexpr int32_t NL_RELIABLE_PACKETS = 17;  // TCP, every message framed by 'N', 'L', u16 big-endian length

// Largest message of a packet socket.
constexpr int32_t NL_MAX_PACKET_LENGTH = 16384;

// Options of nlEnable.
constexpr int32_t NL_BLOCKING_IO = 64;
constexpr int32_t NL_SOCKET_STATS = 65;

// Status kinds of nlPollGroup.
constexpr int32_t NL_READ_STATUS = 80;

// The failure value of calls that return a socket or a group.
constexpr int32_t NL_INVALID = -1;

// Errors (nlGetError).
constexpr int32_t NL_NO_ERROR = 0;
constexpr int32_t NL_SYSTEM_ERROR = 262;
constexpr int32_t NL_SOCK_DISCONNECT = 263;
constexpr int32_t NL_NOT_LISTEN = 264;
constexpr int32_t NL_NO_PENDING = 266;
constexpr int32_t NL_MESSAGE_END = 268;
constexpr int32_t NL_INVALID_SOCKET = 270;   // no such socket
constexpr int32_t NL_NO_NETWORK = 271;       // the library is not started
constexpr int32_t NL_PACKET_SIZE = 272;      // message too long for a packet socket
constexpr int32_t NL_INVALID_ENUM = 273;     // unknown network, socket type or option
constexpr int32_t NL_ADDRESS_ERROR = 274;    // a name that does not resolve, or no address
constexpr int32_t NL_INVALID_GROUP = 275;    // no such group

// Room nlAddrToString needs: "255.255.255.255:65535" and its terminator.
constexpr int32_t NL_ADDRESS_TEXT_SIZE = 22;

// An IPv4 address with its port. Filled by nlGetAddrFromName; valid is false
// until then.
struct NLaddress {
    uint32_t host = 0;   // network byte order
    uint16_t port = 0;   // host byte order
    bool valid = false;
};

// Starts the library, or takes one more reference on it. true on success.
bool nlInit();
// Gives one reference back; the last one closes every socket the library
// holds (giving them at most kCloseLingerMs to send what they still hold)
// and forgets every group. Without any reference (never started, or already
// stopped) nothing happens.
void nlShutdown();

// Writes nbytes from buffer: on a packet socket as one framed message (at
// most NL_MAX_PACKET_LENGTH bytes), on a stream socket as they are. Returns
// nbytes; 0 with nothing written when a non-blocking socket that was not
// accepted holds too much unsent already; or -1 with the error set
// (NL_SOCK_DISCONNECT for a lost or dropped peer, or a blocking write that
// ran out of time; the socket stays failed).
int32_t nlWrite(int32_t socket, const void* buffer, int32_t nbytes);
// Closes the socket: calls blocked on it return, group polls pass it over,
// and what it still holds is sent for at most kCloseLingerMs. false when
// there is no such socket.
bool nlClose(int32_t socket);

// The last error of the calling thread.
int32_t nlGetError();

// Chooses the network; only NL_IP is known. false (error set) otherwise.
bool nlSelectNetwork(int32_t network);
// Switches an option on (NL_BLOCKING_IO, NL_SOCKET_STATS) until the next
// full start of the library. Sockets opened after NL_BLOCKING_IO block in
// connect, read and write; the others, and connections accepted on them,
// stay non-blocking. false (error set) for an unknown option or without the
// library.
bool nlEnable(int32_t option);

// Resolves an IPv4 host name or dotted address; the port becomes 0. false
// (error set, address marked invalid) when it does not resolve.
bool nlGetAddrFromName(const char* name, NLaddress* address);
// Sets the port of a valid address; false (error set) otherwise.
bool nlSetAddrPort(NLaddress* address, uint16_t port);

// Opens a TCP socket of type NL_RELIABLE or NL_RELIABLE_PACKETS, bound to
// the port unless it is 0. The library's socket number, or -1 (error set).
int32_t nlOpen(uint16_t port, int32_t type);
// Connects the socket to the address, waiting at most kConnectTimeoutMs
// (hawknl/SocketTable.h) for the connection to stand, whatever the socket's
// mode. false (error set) when it is refused, fails or takes too long.
bool nlConnect(int32_t socket, const NLaddress* address);
// Reads from a socket. A stream socket gives up to nbytes; a packet socket
// gives exactly one whole message, cut to nbytes when it is longer (the rest
// of that message is dropped; nothing is written past the buffer). Returns
// the number of bytes, 0 when nothing (no whole message) is there yet on a
// non-blocking socket, or -1 with the error set: NL_MESSAGE_END once the
// peer closed the connection, NL_SOCK_DISCONNECT when it was reset or broke
// the message framing. A blocking socket waits for data.
int32_t nlRead(int32_t socket, void* buffer, int32_t nbytes);
// Sets TCP_NODELAY on a socket: small writes go out at once rather than
// waiting for the peer's acknowledgement of earlier ones. false (error set)
// when there is no such socket or the system refuses.
bool nlSetNoDelay(int32_t socket);

// Writes a batch of framed messages (hawknl/FrameBatch.h) on a packet socket
// in one piece, as the messages' nlWrite calls would one after another; the
// batch holds its own frames, so it is neither checked nor copied. Returns
// the number of messages; 0 (nothing written) for an empty batch, or when
// the queue of a socket this side connected has no room for them all (the
// connection stays; the batch may be written again later); or -1 with the
// error set: NL_INVALID_ENUM for a socket that is not a packet socket, else
// as nlWrite.
int32_t nlWriteFrameBatch(int32_t socket, const hawknl::FrameBatch& batch);
// Takes a received message: its bytes and their number, valid only during
// the call; false when it wants no more in this call. It must not call the
// library for the same socket.
using NLmessageSink = bool (*)(void* context, const void* data, int32_t size);
// Reads up to count whole messages of a packet socket, in order, as count
// calls of nlRead would, and hands each to sink until the sink wants no
// more; once it has handed some over, it reads the system again only when
// its last read filled the library's buffer (what came later waits for the
// next call). Returns how many it handed over: 0 when no whole message is
// there yet (a blocking socket waits for one), or -1 with the error set as
// nlRead sets it when none was there and the stream has ended, or for a
// socket that is not a packet socket (NL_INVALID_ENUM).
int32_t nlReadMessages(int32_t socket, int32_t count, NLmessageSink sink, void* context);

// Puts an opened socket into listening state; false (error set) otherwise.
bool nlListen(int32_t socket);
// Takes one waiting connection from a listening socket: a new socket of the
// listener's type and blocking mode, or -1 with the error set:
// NL_NO_PENDING when nobody is waiting or the attempt failed on the way (the
// listener is fine), NL_NOT_LISTEN when the socket does not listen (or was
// closed), NL_SYSTEM_ERROR when the listener itself broke.
int32_t nlAcceptConnection(int32_t socket);

// The socket's own address; an address of an unbound socket, or of one bound
// to every address, is 127.0.0.1. false (error set) for no socket.
bool nlGetLocalAddr(int32_t socket, NLaddress* address);
// The address of a connected socket's peer. false (error set) for no socket
// or one that is not connected.
bool nlGetRemoteAddr(int32_t socket, NLaddress* address);
// The machine's IPv4 addresses (port 0) in the order the system lists its
// interfaces; *count gets their number. The array stays valid until the
// calling thread calls again. Null with *count 0 when there are none.
const NLaddress* nlGetAllLocalAddr(int32_t* count);
// Writes "a.b.c.d:port" (without ":port" when the port is 0) into text, which
// holds NL_ADDRESS_TEXT_SIZE bytes; returns text. An invalid address gives
// "0.0.0.0".
char* nlAddrToString(const NLaddress* address, char* text);

// Groups of sockets, for polling several at once. A group number, or -1.
int32_t nlGroupCreate();
// Adds a socket to a group (once); false (error set) for no such group.
bool nlGroupAddSocket(int32_t group, int32_t socket);
// Takes a socket out of a group; false (error set) for no such group.
bool nlGroupDeleteSocket(int32_t group, int32_t socket);
// Forgets a group (its sockets stay open). The last nlShutdown forgets all.
bool nlGroupDestroy(int32_t group);
// With NL_READ_STATUS: writes the group's sockets that are ready to read to
// sockets (at most number of them) and returns how many, waiting up to
// timeout ms for one (0: not at all, -1: without limit) or for a wake
// (nlGroupWake). Ready is: a whole message buffered (packet sockets), any
// data (stream sockets), a waiting connection (listening sockets), the end
// of the stream or an error. It reads: a packet socket with bytes arrived
// is read while it is looked at, into the library's queue of its whole
// messages (for nlRead and nlReadMessages). Sockets closed meanwhile are
// passed over. -1 (error set) for no group or another status kind.
int32_t nlPollGroup(int32_t group, int32_t name, int32_t* sockets, int32_t number, int32_t timeout);
// Ends the current nlPollGroup on the group at once, from any thread, or
// the next one when none waits now (wakes do not add up: one ends one
// wait). That poll then returns what is ready, 0 when nothing is. false
// (error set) when there is no such group.
bool nlGroupWake(int32_t group);
