#include "hawknl/NetLibrary.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "hawknl/SocketTable.h"

namespace hawknl {
namespace {

struct SocketEntry {
    int fd;
    int32_t type;
};

struct Library {
    std::mutex mutex;
    int references = 0;
    int32_t nextSocket = 1;
    std::map<int32_t, SocketEntry> sockets;
    bool blockingIo = false;
    bool socketStats = false;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

thread_local int32_t t_lastError = NL_NO_ERROR;

int32_t ErrorFromErrno(int e) {
    return (e == EPIPE || e == ECONNRESET || e == ENOTCONN) ? NL_SOCK_DISCONNECT : NL_SYSTEM_ERROR;
}

// Sends every byte of the pieces, waiting for room when the socket is
// non-blocking. false (error set) when the connection fails.
bool SendAll(int fd, iovec* pieces, int count) {
    while (count > 0) {
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = static_cast<size_t>(count);
        ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, -1);
                continue;
            }
            SetError(ErrorFromErrno(errno));
            return false;
        }
        size_t sent = static_cast<size_t>(n);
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

}  // namespace

int ReferenceCount() {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    return lib.references;
}

int32_t AdoptDescriptor(int fd, int32_t type) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (lib.references == 0) {
        SetError(NL_NO_NETWORK);
        return -1;
    }
    int32_t socket = lib.nextSocket++;
    lib.sockets[socket] = SocketEntry{fd, type};
    return socket;
}

bool LookUp(int32_t socket, int* fd, int32_t* type) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    auto it = lib.sockets.find(socket);
    if (it == lib.sockets.end()) return false;
    *fd = it->second.fd;
    *type = it->second.type;
    return true;
}

bool OptionEnabled(int32_t option) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (option == NL_BLOCKING_IO) return lib.blockingIo;
    if (option == NL_SOCKET_STATS) return lib.socketStats;
    return false;
}

void SetError(int32_t error) { t_lastError = error; }

}  // namespace hawknl

using hawknl::SetError;

bool nlInit() {
    hawknl::Library& lib = hawknl::TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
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
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (lib.references == 0) return;
    if (--lib.references > 0) return;
    for (auto& [socket, entry] : lib.sockets) close(entry.fd);
    lib.sockets.clear();
}

int32_t nlWrite(int32_t socket, const void* buffer, int32_t nbytes) {
    int fd = -1;
    int32_t type = 0;
    if (hawknl::ReferenceCount() == 0) {
        SetError(NL_NO_NETWORK);
        return -1;
    }
    if (!hawknl::LookUp(socket, &fd, &type)) {
        SetError(NL_INVALID_SOCKET);
        return -1;
    }
    if (nbytes < 0 || (nbytes > 0 && !buffer)) {
        SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    if (type == NL_RELIABLE_PACKETS) {
        if (nbytes > NL_MAX_PACKET_LENGTH) {
            SetError(NL_PACKET_SIZE);
            return -1;
        }
        unsigned char header[4] = {'N', 'L', static_cast<unsigned char>(nbytes >> 8),
                                   static_cast<unsigned char>(nbytes & 0xFF)};
        iovec pieces[2] = {{header, sizeof header}, {const_cast<void*>(buffer), static_cast<size_t>(nbytes)}};
        if (!hawknl::SendAll(fd, pieces, 2)) return -1;
        return nbytes;
    }
    iovec piece = {const_cast<void*>(buffer), static_cast<size_t>(nbytes)};
    if (!hawknl::SendAll(fd, &piece, 1)) return -1;
    return nbytes;
}

bool nlClose(int32_t socket) {
    hawknl::Library& lib = hawknl::TheLibrary();
    std::lock_guard<std::mutex> guard(lib.mutex);
    auto it = lib.sockets.find(socket);
    if (it == lib.sockets.end()) {
        SetError(NL_INVALID_SOCKET);
        return false;
    }
    close(it->second.fd);
    lib.sockets.erase(it);
    return true;
}

int32_t nlGetError() { return hawknl::t_lastError; }
