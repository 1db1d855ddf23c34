// A plain relay of session messages, the reference the session host is
// measured against: one thread, epoll, the same wire format ('N', 'L', a
// big-endian 16-bit length, then the message). It numbers registrations,
// relays text messages to one player or to every visible player but the
// sender (each copy with its recipient's id as target), removes players and
// answers the count and join-check requests. It checks nothing a real host
// must check (who may send what); a connection's output is gathered while
// its input is read and written with one call per wake-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PlainRelay {
public:
    // Listens on 127.0.0.1 at port (0: a port of the system's choice).
    explicit PlainRelay(uint16_t port);
    ~PlainRelay();
    PlainRelay(const PlainRelay&) = delete;
    PlainRelay& operator=(const PlainRelay&) = delete;

    bool Listening() const { return listener_ >= 0; }
    uint16_t Port() const { return port_; }
    // Waits up to timeoutMs (-1: for ever) for traffic, then accepts, reads,
    // relays and writes what it found.
    void Pass(int timeoutMs);

private:
    struct Connection {
        int fd = -1;
        std::string in;
        size_t inStart = 0;
        std::string out;
        bool dirty = false;
        bool waitingToWrite = false;
    };
    struct Player {
        int32_t id;
        Connection* connection;
        bool hidden;
    };

    void Append(Connection* c, const uint8_t* message, size_t n, int32_t target);
    void Answer(Connection* c, uint8_t type, int32_t target, int32_t value);
    void Handle(Connection* c, const uint8_t* m, size_t n);
    void Drop(Connection* c);
    bool ReadFrom(Connection* c);
    bool Flush(Connection* c);
    void Accept();

    int listener_ = -1;
    uint16_t port_ = 0;
    int epoll_ = -1;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::vector<Player> players_;
    std::vector<Connection*> dirty_;
    int32_t nextId_ = 101;
};
