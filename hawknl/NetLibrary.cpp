/*
 * Holds the library's process-wide state (reference count, socket numbers, options) behind one
 * mutex and carries every write to the system. Calls look a socket up through Acquire, which fails
 * while the library is not started, and keep the shared entry alive for as long as they use it.
 * WritePieces takes one write at a time per socket, sending blocking writes through SendAll and
 * non-blocking ones through SendOrQueue, which keeps what the system refuses for the sender
 * thread. Errors go to a per-thread last error that nlGetError reads.
 */
#include "hawknl/NetLibrary.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "hawknl/FrameHeader.h"
#include "hawknl/SocketGroups.h"
#include "hawknl/SocketTable.h"

namespace hawknl {
namespace {

struct Library {
    std::mutex mutex;
    int references = 0;
    // Socket numbers start at 1 and only grow, so a closed socket's number is not handed out
    // again.
    int32_t nextSocket = 1;
    // Entries are shared: a call that acquired one can still use it after nlClose erases it here.
    std::map<int32_t, SocketRef> sockets;
    bool blockingIo = false;
    bool socketStats = false;
};

// Never destroyed: the sender thread and detached session threads may still
// call in while the process exits.
Library& TheLibrary() {
    static Library* library = new Library;
    return *library;
}

thread_local int32_t t_lastError = NL_NO_ERROR;

// Sends every byte of the pieces on a blocking socket. false (error set)
// when the connection fails, or when the peer takes nothing for
// kBlockingWriteTimeoutMs (the connection is then shut: a message may be cut).
bool SendAll(int fd, iovec* pieces, int count) {
    while (count > 0) {
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = static_cast<size_t>(count);
        // MSG_NOSIGNAL turns a lost peer into an EPIPE error rather than a signal that would end
        // the process.
        ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The system had no room: wait for room up to kBlockingWriteTimeoutMs, then try again.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd, POLLOUT, 0};
                int ready;
                do {
                    ready = poll(&p, 1, kBlockingWriteTimeoutMs);
                } while (ready < 0 && errno == EINTR);
                if (ready == 0) {
                    shutdown(fd, SHUT_RDWR);
                    SetError(NL_SOCK_DISCONNECT);
                    return false;
                }
                continue;
            }
            SetError(ErrorOfErrno(errno));
            return false;
        }
        size_t sent = static_cast<size_t>(n);
        // Drops the pieces sent whole and trims the first one cut: pieces of 4 and 100 bytes with
        // 50 sent leave one piece of 54 bytes, starting 46 bytes into the second.
        while (count > 0 && sent >= pieces->iov_len) {
            sent -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + sent;
            pieces->iov_len -= sent;
        }
    }
    return true;
}

// Sends what the system takes now and keeps the rest for the sender thread.
// Called with writeMutex held. kFailed (error set) when the peer is lost or,
// on an accepted connection, has fallen too far behind; kNoRoom, with
// nothing written, when on another socket the message would take the queue
// past its limit.
Sent SendOrQueue(const SocketRef& entry, iovec* pieces, int count) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) total += pieces[i].iov_len;
    // A socket that was not accepted refuses a message that would take its queue past
    // kSendQueueLimit before any byte goes out, so the caller can try the whole message again.
    if (!entry->accepted && entry->unsent.size() + total > kSendQueueLimit) return Sent::kNoRoom;
    size_t sent = 0;
    // The system is tried only with nothing queued; otherwise these bytes would overtake bytes the
    // sender thread has yet to send.
    if (entry->unsent.empty()) {
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = static_cast<size_t>(count);
        ssize_t n;
        do {
            n = sendmsg(entry->fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            entry->writeFailed = true;
            SetError(ErrorOfErrno(errno));
            return Sent::kFailed;
        }
        sent = n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (sent == total) return Sent::kAll;
    // Only an accepted socket can get here: for the others the check at the top already kept
    // unsent plus total within the limit.
    if (entry->unsent.size() + (total - sent) > kSendQueueLimit) {
        entry->writeFailed = true;
        entry->unsent.clear();
        shutdown(entry->fd, SHUT_RDWR);
        SetError(NL_SOCK_DISCONNECT);
        return Sent::kFailed;
    }
    for (int i = 0; i < count; ++i) {
        // Skips the prefix the system took, piece by piece: with pieces of 4 and 10 bytes and 6
        // sent, the queue gets the last 8 bytes of the second piece.
        size_t skip = sent < pieces[i].iov_len ? sent : pieces[i].iov_len;
        sent -= skip;
        entry->unsent.append(static_cast<const char*>(pieces[i].iov_base) + skip, pieces[i].iov_len - skip);
    }
    QueueForSender(entry);
    return Sent::kAll;
}

int32_t Adopt(int fd, int32_t type, bool blocking, bool accepted) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (lib.references == 0) {
        SetError(NL_NO_NETWORK);
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    // Sets the mode either way, so it follows the blocking flag whatever mode the descriptor had
    // before.
    fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
    int32_t socket = lib.nextSocket++;
    lib.sockets[socket] = std::make_shared<SocketEntry>(fd, type, blocking, accepted);
    return socket;
}

}  // namespace

Sent WritePieces(const SocketRef& entry, iovec* pieces, int count) {
    // One write at a time per socket keeps messages from interleaving; once a write failed, the
    // socket refuses every later one.
    std::lock_guard<std::mutex> guard(entry->writeMutex);
    if (entry->writeFailed) {
        SetError(NL_SOCK_DISCONNECT);
        return Sent::kFailed;
    }
    Sent sent = Sent::kFailed;
    if (entry->blocking) {
        if (SendAll(entry->fd, pieces, count)) sent = Sent::kAll;
    } else {
        sent = SendOrQueue(entry, pieces, count);
    }
    if (sent == Sent::kFailed) entry->writeFailed = true;
    return sent;
}

// Closes the descriptor only when the last SocketRef is dropped, not when nlClose erases the
// number.
SocketEntry::~SocketEntry() { close(fd); }

int ReferenceCount() {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    return lib.references;
}

// Sockets the library opens take NL_BLOCKING_IO as it stands now; accepted ones take the mode they
// are given.
int32_t AdoptDescriptor(int fd, int32_t type) { return Adopt(fd, type, OptionEnabled(NL_BLOCKING_IO), false); }

int32_t AdoptAccepted(int fd, int32_t type, bool blocking) { return Adopt(fd, type, blocking, true); }

SocketRef Acquire(int32_t socket) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (lib.references == 0) {
        SetError(NL_NO_NETWORK);
        return nullptr;
    }
    auto it = lib.sockets.find(socket);
    if (it == lib.sockets.end()) {
        SetError(NL_INVALID_SOCKET);
        return nullptr;
    }
    return it->second;
}

// Unknown numbers are skipped with NL_INVALID_SOCKET set, so members and entries stay the same
// length and in the order given.
void AcquireAll(const std::vector<int32_t>& sockets, std::vector<int32_t>& members, std::vector<SocketRef>& entries) {
    members.clear();
    entries.clear();
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (lib.references == 0) {
        if (!sockets.empty()) SetError(NL_NO_NETWORK);
        return;
    }
    for (int32_t socket : sockets) {
        auto it = lib.sockets.find(socket);
        if (it == lib.sockets.end()) {
            SetError(NL_INVALID_SOCKET);
            continue;
        }
        members.push_back(socket);
        entries.push_back(it->second);
    }
}

bool OptionEnabled(int32_t option) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (option == NL_BLOCKING_IO) return lib.blockingIo;
    if (option == NL_SOCKET_STATS) return lib.socketStats;
    return false;
}

void SetError(int32_t error) { t_lastError = error; }

// Errors of a lost connection map to NL_SOCK_DISCONNECT; any other errno is NL_SYSTEM_ERROR.
int32_t ErrorOfErrno(int e) {
    return (e == EPIPE || e == ECONNRESET || e == ENOTCONN || e == ECONNABORTED || e == ETIMEDOUT)
               ? NL_SOCK_DISCONNECT
               : NL_SYSTEM_ERROR;
}

}  // namespace hawknl

using hawknl::SetError;

bool nlInit() {
    hawknl::Library& lib = hawknl::TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    // Later nlInit calls only add a reference and keep the options set so far.
    if (lib.references == 0) {
        // A full start: options are back to their defaults.
        lib.blockingIo = false;
        lib.socketStats = false;
    }
    ++lib.references;
    return true;
}

bool nlSelectNetwork(int32_t network) {
    if (hawknl::ReferenceCount() == 0) {
        SetError(NL_NO_NETWORK);
        return false;
    }
    if (network != NL_IP) {
        SetError(NL_INVALID_ENUM);
        return false;
    }
    return true;
}

bool nlEnable(int32_t option) {
    hawknl::Library& lib = hawknl::TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (lib.references == 0) {
        SetError(NL_NO_NETWORK);
        return false;
    }
    if (option == NL_BLOCKING_IO) {
        lib.blockingIo = true;
    } else if (option == NL_SOCKET_STATS) {
        lib.socketStats = true;
    } else {
        SetError(NL_INVALID_ENUM);
        return false;
    }
    return true;
}

void nlShutdown() {
    hawknl::Library& lib = hawknl::TheLibrary();
    std::map<int32_t, hawknl::SocketRef> closing;
    {
        std::lock_guard<std::mutex> guard(lib.mutex);
        if (lib.references == 0) return;
        if (--lib.references > 0) return;
        // The map is emptied under the lock, but the sockets are closed outside it, so other calls
        // are not held on the lock while each socket finishes closing.
        closing.swap(lib.sockets);
    }
    hawknl::ForgetAllGroups();
    for (auto& [socket, entry] : closing) hawknl::FinishClose(entry);
    closing.clear();
    // The sender thread is stopped only after every socket has been closed.
    hawknl::StopSender();
}

int32_t nlWrite(int32_t socket, const void* buffer, int32_t nbytes) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return -1;
    if (nbytes < 0 || (nbytes > 0 && !buffer)) {
        SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    uint8_t header[hawknl::kFrameHeaderBytes];
    // The header piece comes first, then the caller's bytes; a stream socket starts at the second
    // piece and sends no header.
    iovec pieces[2] = {{header, sizeof header}, {const_cast<void*>(buffer), static_cast<size_t>(nbytes)}};
    iovec* first = pieces;
    int count = 2;
    if (entry->type == NL_RELIABLE_PACKETS) {
        if (nbytes > NL_MAX_PACKET_LENGTH) {
            SetError(NL_PACKET_SIZE);
            return -1;
        }
        hawknl::WriteFrameHeader(header, static_cast<size_t>(nbytes));
    } else {
        first = pieces + 1;
        count = 1;
    }
    const hawknl::Sent sent = hawknl::WritePieces(entry, first, count);
    // kNoRoom means nothing was written, so the caller sees 0 and may write the same message
    // again.
    if (sent == hawknl::Sent::kNoRoom) return 0;
    return sent == hawknl::Sent::kAll ? nbytes : -1;
}

bool nlClose(int32_t socket) {
    hawknl::Library& lib = hawknl::TheLibrary();
    hawknl::SocketRef entry;
    {
        std::lock_guard<std::mutex> guard(lib.mutex);
        auto it = lib.sockets.find(socket);
        if (it == lib.sockets.end()) {
            SetError(NL_INVALID_SOCKET);
            return false;
        }
        // Taken out of the map under the lock so no later Acquire finds it; calls that already
        // hold it keep it until they finish.
        entry = std::move(it->second);
        lib.sockets.erase(it);
    }
    hawknl::FinishClose(entry);
    return true;
}

int32_t nlGetError() { return hawknl::t_lastError; }
