// The library's own table of sockets: library socket numbers to entries
// that hold the system descriptor and the socket's state. Used inside
// hawknl/ only (and by tests that hand the library a connected descriptor).
//
// Entries are shared: every call holds its entry for its whole duration, so
// a socket closed by another thread in the meantime keeps its descriptor
// (and the number it has in the system) until the last call using it
// returns; the descriptor is closed with the entry. Closing shuts the
// connection down first, which wakes a call blocked on it. Socket numbers
// are never used twice.
#pragma once

#include <sys/uio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hawknl/FrameSplitter.h"

namespace hawknl {

// Most bytes a socket keeps waiting for its peer to read. An accepted
// connection whose peer falls further behind is dropped: the write fails and
// the connection is shut. On any other socket the message that would go past
// it is not written (nlWrite returns 0) and the connection stays.
constexpr size_t kSendQueueLimit = 256 * 1024;
// How long a closed socket goes on sending what it still holds (ms).
constexpr int kCloseLingerMs = 500;
// Longest wait for a connection to stand (ms).
constexpr int kConnectTimeoutMs = 10000;
// Longest wait of a write on a blocking socket for its peer to take any
// bytes (ms); then the write fails and the connection is shut.
constexpr int kBlockingWriteTimeoutMs = 10000;

struct SocketEntry {
    SocketEntry(int fd, int32_t type, bool blocking, bool accepted = false)
        : fd(fd), type(type), blocking(blocking), accepted(accepted) {}
    ~SocketEntry();
    SocketEntry(const SocketEntry&) = delete;
    SocketEntry& operator=(const SocketEntry&) = delete;

    const int fd;
    const int32_t type;
    const bool blocking;             // blocks in read and write
    const bool accepted;             // taken from a listening socket: dropped when its peer falls behind
    std::atomic<bool> listening{false};

    // Reading: guarded by readMutex.
    std::mutex readMutex;
    FrameState framing;              // packet sockets: the message being received
    FrameQueue frames;               // whole messages not read yet
    int32_t endError = 0;            // the end of the stream, told once frames are read
    bool readFull = false;           // the last read filled the buffer: more may be waiting

    // Writing: guarded by writeMutex. Whole messages go out in write order.
    std::mutex writeMutex;
    std::string unsent;              // bytes the system did not take yet
    bool writeFailed = false;
    bool closing = false;            // closed while bytes were unsent
    std::chrono::steady_clock::time_point lingerUntil;
};

using SocketRef = std::shared_ptr<SocketEntry>;

// Reference count of nlInit / nlShutdown.
int ReferenceCount();

// Takes over a connected or fresh descriptor as a socket of the given type,
// in the library's current blocking mode; the library's socket number, or -1
// (error set) when the library is not started.
int32_t AdoptDescriptor(int fd, int32_t type);
// The same for a connection taken from a listening socket, in the
// listener's blocking mode.
int32_t AdoptAccepted(int fd, int32_t type, bool blocking);

// The entry of a socket, held for the caller; null (error set: no network,
// or no such socket) otherwise.
SocketRef Acquire(int32_t socket);

// The entries of those sockets that are open, held for the caller, under one
// look at the table; members gets their numbers, in order. Error set as
// Acquire sets it when one is not there.
void AcquireAll(const std::vector<int32_t>& sockets, std::vector<int32_t>& members, std::vector<SocketRef>& entries);

// Whether nlEnable switched the option on since the library's last full
// start.
bool OptionEnabled(int32_t option);

// Sets the calling thread's last error.
void SetError(int32_t error);

// The library's error for a system error number.
int32_t ErrorOfErrno(int e);

// Reads what the descriptor has into the entry's frames or end error; with
// wait, blocks until there is something (blocking sockets only). Called
// with readMutex held.
void FillFrames(SocketEntry& entry, bool wait);

// What a write did: all of it written or kept for the sender thread; nothing
// written because the socket's queue has no room (a socket this side
// connected, whose peer is behind: the connection stays); or failed.
enum class Sent { kAll, kNoRoom, kFailed };

// Writes the pieces (whole framed messages) on the socket under its
// writeMutex: at once and in full on a blocking socket, else what the system
// takes now with the rest kept for the sender thread. kFailed (error set, the
// socket failed for good) when the peer is lost or was dropped.
Sent WritePieces(const SocketRef& entry, iovec* pieces, int count);

// Hands unsent bytes to the sender thread; called with writeMutex held.
void QueueForSender(const SocketRef& entry);
// Shuts a closed socket down now, or after the sender has sent what it
// still holds (at most kCloseLingerMs).
void FinishClose(const SocketRef& entry);
// Waits (bounded) for closed sockets to send what they hold, then stops the
// sender thread. Called by the last nlShutdown.
void StopSender();

}  // namespace hawknl
