/*
 * Helpers for the process tests: wire messages built byte by byte, a peer program driven by text
 * lines, and raw loopback sockets. Integers go out least significant byte first. Each message sits
 * in a frame whose four-byte header carries a 16-bit size, high byte first. A RawPeer keeps the
 * received bytes in one buffer: Fill appends what a single read returns, Receive takes whole
 * frames from the front, and ReceiveType and Register build on Receive, sharing a single deadline.
 */
#include "SessionTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace sessiontest {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll treats a negative timeout as a wait without end. A deadline that
// has passed therefore gives one poll that returns at once.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Port 0 lets the kernel choose a free port; RawListener relies on this.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

}  // namespace

std::string Int32(int32_t value) {
    std::string bytes(4, '\0');
    // For example, -1 gives four 0xFF bytes, and 0x01020304 gives 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Message(uint8_t type, int32_t target, int32_t sender, const std::string& payload, int64_t lengthField) {
    // A negative lengthField means the true payload size. Any other value is written as given, so
    // a test can send a length that disagrees with the bytes.
    uint32_t length = lengthField < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(lengthField);
    return "QVXN" + std::string(1, static_cast<char>(type)) + Int32(static_cast<int32_t>(length)) + Int32(target) +
           Int32(sender) + payload + std::string(3, '\0');
}

std::string RegistrationPayload(const std::string& name, bool hidden) {
    std::string record = Int32(-1) + Int32(-1) + std::string(1, hidden ? '\1' : '\0') + std::string(1, '\0');
    // A name of 128 bytes or more fills the field with no terminator. A shorter name is padded
    // with zeros.
    std::string field = name.substr(0, 128);
    field.resize(128, '\0');
    return record + field + std::string(14, '\0');
}

std::string Frame(const std::string& bytes) {
    std::string header = "NL";
    // The size is taken from its low 16 bits, high byte first: 300 bytes gives 0x01 0x2C.
    header += static_cast<char>((bytes.size() >> 8) & 0xFF);
    header += static_cast<char>(bytes.size() & 0xFF);
    return header + bytes;
}

int32_t ReadMessage::PayloadInt() const {
    uint32_t value = 0;
    // A payload shorter than four bytes reads its missing bytes as zero.
    for (size_t i = 0; i < 4 && i < payload.size(); ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(payload[i])) << (8 * i);
    return static_cast<int32_t>(value);
}

// Under a cross build's emulator when the build machine cannot run it.
PeerProcess::PeerProcess() : program_(GP2X_SESSION_PEER_PATH, {}, false) {}

std::string PeerProcess::AskUntil(const std::string& line, const std::string& expected, int timeoutMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string answer;
    // The line is asked at least once and then asked again with no pause. The last answer comes
    // back even when it is not the expected one.
    do {
        answer = Ask(line);
    } while (answer != expected && MsLeft(deadline) > 0);
    return answer;
}

// A line that cannot be written gets no answer (see Answer).
void PeerProcess::Tell(const std::string& line) { program_.Write(line + "\n"); }

std::string PeerProcess::Answer(int timeoutMs) {
    std::string answer;
    // A line takes priority, then a failed start, then a timeout while output is still open. Only
    // after that is the peer waited on for its exit status.
    if (program_.ReadLine(answer, timeoutMs)) return answer;
    if (!program_.Started()) return "<no answer: the peer could not be started>";
    if (!program_.OutputEnded()) return "<no answer within " + std::to_string(timeoutMs) + " ms>";
    // A peer whose output has ended has ended too, or is about to.
    return "<no answer: the peer ended, status " + std::to_string(program_.Wait(1000)) + ">";
}

RawPeer::RawPeer(int port, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The receive buffer size is set before connect, and only when a positive size is given.
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address = Loopback(port);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawPeer::~RawPeer() {
    if (fd_ >= 0) close(fd_);
}

bool RawPeer::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a send to a closed socket into an error return instead of SIGPIPE.
        // The loop goes on until partial sends add up to all the bytes.
        ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool RawPeer::Fill(int timeoutMs) {
    if (ended_) return false;
    pollfd p{fd_, POLLIN, 0};
    // A timeout returns false without setting ended_, so a later call may still read. An end of
    // stream or a read error sets it for good.
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char bytes[65536];
    ssize_t n = recv(fd_, bytes, sizeof bytes, 0);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(bytes, static_cast<size_t>(n));
    return true;
}

bool RawPeer::Receive(ReadMessage& message, int timeoutMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (buffer_.size() >= 4) {
            size_t size = (static_cast<size_t>(static_cast<uint8_t>(buffer_[2])) << 8) | static_cast<uint8_t>(buffer_[3]);
            // The frame is removed from the buffer before its contents are checked. A frame
            // shorter than 17 bytes is therefore dropped, and false is returned.
            if (buffer_.size() >= 4 + size) {
                std::string bytes = buffer_.substr(4, size);
                buffer_.erase(0, 4 + size);
                if (bytes.size() < 17) return false;
                auto at = [&](size_t i) {
                    uint32_t v = 0;
                    for (size_t k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + k])) << (8 * k);
                    return v;
                };
                message.type = static_cast<uint8_t>(bytes[4]);
                message.length = at(5);
                message.target = static_cast<int32_t>(at(9));
                message.sender = static_cast<int32_t>(at(13));
                // Type is at byte 4, then length, target and sender at bytes 5, 9 and 13. The
                // payload is cut to the length field, or to the bytes present if fewer.
                message.payload = bytes.substr(17, message.length);
                return true;
            }
        }
        if (!Fill(MsLeft(deadline))) return false;
    }
}

bool RawPeer::ReceiveType(uint8_t type, ReadMessage& message, int timeoutMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Messages of other types are read and discarded until one matches or the shared deadline
    // passes.
    while (Receive(message, MsLeft(deadline))) {
        if (message.type == type) return true;
    }
    return false;
}

bool RawPeer::Ended(int timeoutMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended_ && MsLeft(deadline) > 0) {
        // Bytes that arrive while waiting for the end are thrown away.
        buffer_.clear();
        Fill(MsLeft(deadline));
    }
    return ended_;
}

int32_t RawPeer::Register(const std::string& name, bool hidden) {
    // Zero stands for both a failed send and no type 2 answer in time.
    if (!Send(Frame(Message(1, 0, 0, RegistrationPayload(name, hidden))))) return 0;
    ReadMessage answer;
    return ReceiveType(2, answer) ? answer.target : 0;
}

void RawPeer::Reset() {
    // Linger on with a zero time makes close end the connection with a reset rather than an
    // orderly close.
    linger hard{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close(fd_);
    fd_ = -1;
}

RawListener::RawListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // port_ is only set when bind, listen and getsockname all succeed.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

RawListener::~RawListener() {
    if (fd_ >= 0) close(fd_);
}

int RawListener::Accept(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    // -1 on timeout or poll error. The accepted socket belongs to the caller, who must close it.
    if (poll(&p, 1, timeoutMs) <= 0) return -1;
    return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace sessiontest
