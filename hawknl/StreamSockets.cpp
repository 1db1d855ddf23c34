// Addresses, opening, connecting and reading sockets of the networking
// library.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

using hawknl::SetError;

namespace {

int32_t ErrorOfErrno(int e) {
    return (e == EPIPE || e == ECONNRESET || e == ENOTCONN) ? NL_SOCK_DISCONNECT : NL_SYSTEM_ERROR;
}

bool Started() {
    if (hawknl::ReferenceCount() > 0) return true;
    SetError(NL_NO_NETWORK);
    return false;
}

}  // namespace

bool nlGetAddrFromName(const char* name, NLaddress* address) {
    if (address == nullptr) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    *address = NLaddress{};
    if (name == nullptr || name[0] == 0) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address->host = in->sin_addr.s_addr;
    address->port = 0;
    address->valid = true;
    freeaddrinfo(found);
    return true;
}

bool nlSetAddrPort(NLaddress* address, uint16_t port) {
    if (address == nullptr || !address->valid) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    address->port = port;
    return true;
}

int32_t nlOpen(uint16_t port, int32_t type) {
    if (!Started()) return -1;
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
    if (!hawknl::OptionEnabled(NL_BLOCKING_IO)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int32_t socketNumber = hawknl::AdoptDescriptor(fd, type);
    if (socketNumber < 0) close(fd);
    return socketNumber;
}

bool nlConnect(int32_t socket, const NLaddress* address) {
    if (!Started()) return false;
    int fd = -1;
    int32_t type = 0;
    if (!hawknl::LookUp(socket, &fd, &type)) {
        SetError(NL_INVALID_SOCKET);
        return false;
    }
    if (address == nullptr || !address->valid) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = address->host;
    remote.sin_port = htons(address->port);
    while (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        if (errno == EINTR) {
            // The connection goes on in the background; wait for its outcome.
            pollfd p{fd, POLLOUT, 0};
            while (poll(&p, 1, -1) < 0 && errno == EINTR) {
            }
            int failure = 0;
            socklen_t length = sizeof failure;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length);
            if (failure == 0) return true;
            SetError(ErrorOfErrno(failure));
            return false;
        }
        if (errno == EINPROGRESS) return true;  // non-blocking socket
        SetError(ErrorOfErrno(errno));
        return false;
    }
    return true;
}

int32_t nlRead(int32_t socket, void* buffer, int32_t nbytes) {
    if (!Started()) return -1;
    int fd = -1;
    int32_t type = 0;
    if (!hawknl::LookUp(socket, &fd, &type)) {
        SetError(NL_INVALID_SOCKET);
        return -1;
    }
    if (nbytes < 0 || (nbytes > 0 && buffer == nullptr) || type != NL_RELIABLE) {
        // Reading framed messages is not part of this stand-in yet.
        SetError(type != NL_RELIABLE ? NL_INVALID_ENUM : NL_SYSTEM_ERROR);
        return -1;
    }
    if (nbytes == 0) return 0;
    for (;;) {
        ssize_t n = recv(fd, buffer, static_cast<size_t>(nbytes), 0);
        if (n > 0) return static_cast<int32_t>(n);
        if (n == 0) {
            SetError(NL_MESSAGE_END);
            return -1;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        SetError(ErrorOfErrno(errno));
        return -1;
    }
}
