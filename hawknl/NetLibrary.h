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
