// A connected pair of TCP sockets on 127.0.0.1 for tests. The local end is
// handed to the code under test (which closes it); the peer end is the
// test's and is closed with the object.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testsupport {

struct LoopbackPair {
    int local = -1;
    int peer = -1;

    // receiveBuffer: the local end's receive buffer, set before it connects
    // (0: the system's).
    explicit LoopbackPair(int receiveBuffer = 0) {
        int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener, 1) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            local = socket(AF_INET, SOCK_STREAM, 0);
            if (receiveBuffer > 0) setsockopt(local, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
            if (connect(local, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                peer = accept(listener, nullptr, nullptr);
            }
        }
        close(listener);
    }
    ~LoopbackPair() {
        if (peer >= 0) close(peer);
    }
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    // What the peer receives until size bytes came, the other end closed,
    // or nothing came for 5 s.
    std::string ReadAtPeer(size_t size) {
        std::string bytes;
        char buffer[65536];
        while (bytes.size() < size) {
            pollfd p{peer, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            ssize_t n = recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

    // Everything the peer receives until the other end closes.
    std::string ReadAllAtPeer() {
        std::string bytes;
        char buffer[4096];
        ssize_t n;
        while ((n = recv(peer, buffer, sizeof buffer, 0)) > 0) bytes.append(buffer, static_cast<size_t>(n));
        return bytes;
    }
};

}  // namespace testsupport
