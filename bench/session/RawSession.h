// The session protocol as the benchmarks' raw peers speak it, on a plain
// socket and without the network library: the peers and the plain relay
// are measured against the library, so none of them may use it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

inline void PutInt32(std::string& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

inline int32_t Int32At(const uint8_t* bytes) {
    int32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// Appends one framed message: 'N', 'L', length, then the 20 + payload bytes.
inline void AppendMessage(std::string& out, uint8_t type, int32_t target, int32_t sender,
                          const std::string& payload) {
    size_t n = 20 + payload.size();
    size_t at = out.size();
    out.append({'N', 'L', static_cast<char>(n >> 8), static_cast<char>(n & 0xFF), 'Q', 'V', 'X', 'N',
                static_cast<char>(type)});
    out.append(12, '\0');
    PutInt32(out, at + 9, static_cast<int32_t>(payload.size()));
    PutInt32(out, at + 13, target);
    PutInt32(out, at + 17, sender);
    out += payload;
    out.append(3, '\0');
}

// A connection to a port of 127.0.0.1 that sends small writes at once; -1
// when none was made.
inline int ConnectToLoopback(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return fd;
}
