// Helpers of the session tests: a private network for fixed ports, peer
// processes that use the session commands, and raw peers that speak the
// session protocol byte by byte (hostile ones and fake hosts). Every wait
// is bounded; nothing here sleeps for a fixed time to let something happen.
#pragma once

#include <cstdint>
#include <string>

#include "support/PipedProgram.h"
#include "support/PrivateNetwork.h"

namespace sessiontest {

// Fixed-port tests enter a network of their own first (skipped when that
// is not allowed).
using testsupport::EnterPrivateNetwork;

// Little-endian 32-bit value as 4 bytes.
std::string Int32(int32_t value);
// A session message: magic, type, length field, target, sender, payload and
// three zero bytes after it. The length field is the payload's size unless
// given.
std::string Message(uint8_t type, int32_t target, int32_t sender, const std::string& payload = "",
                    int64_t lengthField = -1);
// A registration record of 152 bytes for the name.
std::string RegistrationPayload(const std::string& name, bool hidden = false);
// 'N', 'L', a big-endian 16-bit length and the bytes.
std::string Frame(const std::string& bytes);

// A session message as read back: the fields of its first 17 bytes.
struct ReadMessage {
    uint8_t type = 0;
    uint32_t length = 0;
    int32_t target = 0;
    int32_t sender = 0;
    std::string payload;   // length bytes
    int32_t PayloadInt() const;
};

// A process running the session peer program (tests/programs/SessionPeer.cpp),
// ended by its process id when the object goes.
class PeerProcess {
public:
    PeerProcess();

    // Sends one command line and returns its answer line; when none came,
    // "<no answer within timeoutMs ms>", or "<no answer: ...>" with the
    // peer's exit status (or 128 + its signal; -1: it has not ended) when
    // its output ended first.
    std::string Ask(const std::string& line, int timeoutMs = 20000) {
        Tell(line);
        return Answer(timeoutMs);
    }
    // Asks the same line again until the answer is expected or timeoutMs have
    // passed (each ask waits for its answer as Ask does); the last answer.
    std::string AskUntil(const std::string& line, const std::string& expected, int timeoutMs = 20000);
    // The two halves of Ask, for answering the peer in between.
    void Tell(const std::string& line);
    std::string Answer(int timeoutMs = 20000);
    // Stops the process (SIGSTOP) or lets it go on (SIGCONT); nothing when
    // it never started.
    void Pause(bool paused) { program_.Pause(paused); }
    int Pid() const { return program_.Pid(); }

private:
    testsupport::PipedProgram program_;
};

// A raw TCP client of a session on 127.0.0.1.
class RawPeer {
public:
    // receiveBuffer: the socket's receive buffer in bytes (0: the default).
    explicit RawPeer(int port, int receiveBuffer = 0);
    // Takes over a connected descriptor (one accepted by RawListener).
    struct Adopt {
        int fd;
    };
    explicit RawPeer(Adopt connection) : fd_(connection.fd) {}
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // Sends bytes as they are; false when the connection is gone.
    bool Send(const std::string& bytes);
    // The next framed message within timeoutMs; false at a timeout or when
    // the connection ended (see Ended).
    bool Receive(ReadMessage& message, int timeoutMs = 15000);
    // Receives until a message of that type comes (others are skipped).
    bool ReceiveType(uint8_t type, ReadMessage& message, int timeoutMs = 15000);
    // Whether the host closed the connection (reading on until it ends,
    // within timeoutMs).
    bool Ended(int timeoutMs = 15000);
    // Registers a player and returns its id (0 when no id came).
    int32_t Register(const std::string& name, bool hidden = false);
    // Resets the connection (RST) and forgets it.
    void Reset();
    int Fd() const { return fd_; }

private:
    bool Fill(int timeoutMs);
    int fd_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

// A listening socket on 127.0.0.1 with a port of the system's choice.
class RawListener {
public:
    RawListener();
    ~RawListener();
    int Port() const { return port_; }
    int Fd() const { return fd_; }
    // Accepts one connection within timeoutMs; its descriptor or -1.
    int Accept(int timeoutMs = 10000);

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace sessiontest
