// Opening, connecting, listening, accepting and reading sockets of the
// networking library, and their options.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "hawknl/NetLibrary.h"
#include "hawknl/ReceiveBlocks.h"
#include "hawknl/SocketTable.h"

using hawknl::SetError;

namespace hawknl {

// Reads the descriptor into room reserved at the queue's tail and splits what arrives into whole
// messages. Without wait it reads once. With wait it loops until a whole message or the end
// arrives. endError becomes NL_SOCK_DISCONNECT on bad framing, NL_MESSAGE_END when the peer
// closes, or the mapped system error; it stays 0 when nothing is there yet.
void FillFrames(SocketEntry& entry, bool wait) {
    // A read that brought no whole message keeps no room in the queue.
    struct KeepNoRoom {
        FrameQueue& frames;
        ~KeepNoRoom() {
            if (frames.empty()) frames.Clear();
        }
    } keepNoRoom{entry.frames};
    for (;;) {
        // The read goes straight into the queue: the messages it brings
        // whole stay where they landed.
        auto* bytes = reinterpret_cast<uint8_t*>(entry.frames.ReceiveSpace(kReceiveBlockBytes));
        // At most kReceiveBytes is read into the kReceiveBlockBytes of room; the extra 16 KiB
        // leaves space after the read's bytes for a message completed from earlier reads.
        ssize_t n = recv(entry.fd, bytes, kReceiveBytes, wait ? 0 : MSG_DONTWAIT);
        // True only for a read of exactly 65536 bytes. A short read, an end or an error clears it.
        entry.readFull = n == static_cast<ssize_t>(kReceiveBytes);
        if (n > 0) {
            entry.frames.Received(static_cast<size_t>(n));
            if (!SplitFrames(entry.framing, bytes, static_cast<size_t>(n), entry.frames)) {
                entry.endError = NL_SOCK_DISCONNECT;
                return;
            }
            // With wait, a read that brings only part of a message loops and blocks again. Without
            // wait, one read is all, even if it completes nothing.
            if (!entry.frames.empty() || !wait) return;
        } else if (n == 0) {
            entry.endError = NL_MESSAGE_END;
            return;
        } else if (errno != EINTR) {
            // Would-block is not an end: endError stays 0, so callers see no message and keep the
            // socket.
            if (errno != EAGAIN && errno != EWOULDBLOCK) entry.endError = ErrorOfErrno(errno);
            return;
        }
    }
}

}  // namespace hawknl

// Both types make an IPv4 TCP stream; packet framing is done above it. Port 0 skips the bind, so
// the system picks the local port.
int32_t nlOpen(uint16_t port, int32_t type) {
    if (hawknl::ReferenceCount() == 0) {
        SetError(NL_NO_NETWORK);
        return -1;
    }
    if (type != NL_RELIABLE && type != NL_RELIABLE_PACKETS) {
        SetError(NL_INVALID_ENUM);
        return -1;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    if (port != 0) {
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(port);
        if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd);
            SetError(NL_SYSTEM_ERROR);
            return -1;
        }
    }
    int32_t socketNumber = hawknl::AdoptDescriptor(fd, type);
    // A descriptor the table did not take is closed here.
    if (socketNumber < 0) close(fd);
    return socketNumber;
}

bool nlConnect(int32_t socket, const NLaddress* address) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return false;
    if (address == nullptr || !address->valid) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = address->host;
    remote.sin_port = htons(address->port);
    // Connect without blocking, then wait a bounded time for the outcome.
    int flags = fcntl(entry->fd, F_GETFL);
    // Restored to the saved flags afterwards whatever the outcome, so a blocking socket stays
    // blocking after the bounded connect.
    fcntl(entry->fd, F_SETFL, flags | O_NONBLOCK);
    int failure = 0;
    if (connect(entry->fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        failure = errno;
        // An interrupted connect goes on in the system, so it is waited on like one in progress.
        if (failure == EINPROGRESS || failure == EINTR) {
            pollfd p{entry->fd, POLLOUT, 0};
            int ready;
            do {
                ready = poll(&p, 1, hawknl::kConnectTimeoutMs);
            } while (ready < 0 && errno == EINTR);
            socklen_t length = sizeof failure;
            // Kept when the poll timed out after 10 s or failed; otherwise SO_ERROR replaces it,
            // and 0 means connected.
            failure = ETIMEDOUT;
            if (ready > 0) getsockopt(entry->fd, SOL_SOCKET, SO_ERROR, &failure, &length);
        }
    }
    fcntl(entry->fd, F_SETFL, flags);
    if (failure == 0) return true;
    // A timeout reports NL_SYSTEM_ERROR instead of the errno mapping.
    SetError(failure == ETIMEDOUT ? NL_SYSTEM_ERROR : hawknl::ErrorOfErrno(failure));
    return false;
}

// A packet socket gives one whole message per call, cut to nbytes. For example, a 100-byte message
// read with nbytes 40 copies 40 bytes, and the other 60 are dropped with it. A stream socket is a
// plain recv.
int32_t nlRead(int32_t socket, void* buffer, int32_t nbytes) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return -1;
    if (nbytes < 0 || (nbytes > 0 && buffer == nullptr)) {
        SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    if (nbytes == 0) return 0;
    std::lock_guard<std::mutex> guard(entry->readMutex);
    if (entry->type == NL_RELIABLE_PACKETS) {
        // Reads only when nothing waits and no end is known; a blocking socket waits for a whole
        // message.
        if (entry->frames.empty() && entry->endError == 0) hawknl::FillFrames(*entry, entry->blocking);
        if (!entry->frames.empty()) {
            std::string_view frame = entry->frames.front();
            size_t size = std::min(frame.size(), static_cast<size_t>(nbytes));
            std::memcpy(buffer, frame.data(), size);
            entry->frames.pop_front();
            return static_cast<int32_t>(size);
        }
        // The end is told only after every queued message has been read.
        if (entry->endError != 0) {
            SetError(entry->endError);
            return -1;
        }
        return 0;
    }
    for (;;) {
        ssize_t n = recv(entry->fd, buffer, static_cast<size_t>(nbytes), 0);
        if (n > 0) return static_cast<int32_t>(n);
        if (n == 0) {
            SetError(NL_MESSAGE_END);
            return -1;
        }
        if (errno == EINTR) continue;
        // 0 means nothing yet on a non-blocking socket. A peer's close gives -1 and NL_MESSAGE_END
        // instead.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        SetError(hawknl::ErrorOfErrno(errno));
        return -1;
    }
}

bool nlListen(int32_t socket) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return false;
    if (listen(entry->fd, SOMAXCONN) != 0) {
        SetError(NL_SYSTEM_ERROR);
        return false;
    }
    // Set only after listen succeeds. Accepting checks it, and a group poll counts this socket
    // ready on the system's word alone.
    entry->listening = true;
    return true;
}

int32_t nlAcceptConnection(int32_t socket) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return -1;
    if (!entry->listening) {
        SetError(NL_NOT_LISTEN);
        return -1;
    }
    int fd;
    do {
        fd = accept4(entry->fd, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        switch (errno) {
        case EINVAL:  // shut down by a close on another thread
            SetError(NL_NOT_LISTEN);
            break;
        case EBADF:
        case ENOTSOCK:
        case EOPNOTSUPP:
        case EFAULT:
            SetError(NL_SYSTEM_ERROR);
            break;
        default:  // nobody waiting, or a connection or resource lost on the way
            SetError(NL_NO_PENDING);
            break;
        }
        return -1;
    }
    // The new connection takes the listener's type and blocking mode.
    int32_t accepted = hawknl::AdoptAccepted(fd, entry->type, entry->blocking);
    if (accepted < 0) close(fd);
    return accepted;
}

// Works on either type, since every socket nlOpen makes is a TCP stream.
bool nlSetNoDelay(int32_t socket) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return false;
    int yes = 1;
    if (setsockopt(entry->fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes) != 0) {
        SetError(NL_SYSTEM_ERROR);
        return false;
    }
    return true;
}
