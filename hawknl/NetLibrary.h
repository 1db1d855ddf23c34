// The networking library: reference-counted start and stop, sockets of two
// types over TCP, writes, closing and the last error. This folder is the
// system's own small stand-in for it.
#pragma once

#include <cstdint>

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
// holds. Without any reference (never started, or already stopped) nothing
// happens.
void nlShutdown();

// Writes nbytes from buffer: on a packet socket as one framed message, on a
// stream socket as they are. Returns nbytes, or -1 with the error set.
int32_t nlWrite(int32_t socket, const void* buffer, int32_t nbytes);
// Closes the socket; false when there is no such socket.
bool nlClose(int32_t socket);

// The last error of the calling thread.
int32_t nlGetError();

// Chooses the network; only NL_IP is known. false (error set) otherwise.
bool nlSelectNetwork(int32_t network);
// Switches an option on (NL_BLOCKING_IO, NL_SOCKET_STATS) until the next
// full start of the library. Sockets opened after NL_BLOCKING_IO block in
// connect, read and write; the others stay non-blocking. false (error set)
// for an unknown option or without the library.
bool nlEnable(int32_t option);

// Resolves an IPv4 host name or dotted address; the port becomes 0. false
// (error set, address marked invalid) when it does not resolve.
bool nlGetAddrFromName(const char* name, NLaddress* address);
// Sets the port of a valid address; false (error set) otherwise.
bool nlSetAddrPort(NLaddress* address, uint16_t port);

// Opens a TCP socket of type NL_RELIABLE or NL_RELIABLE_PACKETS, bound to
// the port unless it is 0. The library's socket number, or -1 (error set).
int32_t nlOpen(uint16_t port, int32_t type);
// Connects the socket to the address. false (error set) when the connection
// is refused or fails; a non-blocking socket returns while it is under way.
bool nlConnect(int32_t socket, const NLaddress* address);
// Reads up to nbytes from a stream socket: the number read, 0 when nothing
// is there yet (non-blocking socket), or -1 with the error set:
// NL_MESSAGE_END when the peer closed the connection.
int32_t nlRead(int32_t socket, void* buffer, int32_t nbytes);
