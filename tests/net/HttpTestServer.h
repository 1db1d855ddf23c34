// A one-connection HTTP server on 127.0.0.1 for the download tests: accepts
// one client, reads its request up to the blank line, sends the response in
// the given pieces (with short pauses so they tend to arrive as separate
// reads) and closes, or resets, the connection. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HttpTestServer {
public:
    struct Script {
        std::vector<std::string> pieces;
        bool reset = false;           // end with a reset instead of a close
        int acceptTimeoutMs = 5000;
        int holdOpenMs = 0;           // after the pieces, stay silent until the client leaves (at most this long)
    };

    explicit HttpTestServer(Script script) : script_(std::move(script)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 1) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~HttpTestServer() { Finish(); }

    int Port() const { return port_; }

    // Waits for the server's end; then Request() and Accepted() are final.
    void Finish() {
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
    }
    const std::string& Request() const { return request_; }
    bool Accepted() const { return accepted_; }

private:
    void Serve() {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, script_.acceptTimeoutMs) != 1) return;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        accepted_ = true;
        int yes = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        char buffer[8192];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            pollfd q{client, POLLIN, 0};
            if (poll(&q, 1, 5000) != 1) break;
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request_.append(buffer, static_cast<size_t>(n));
        }
        for (const std::string& piece : script_.pieces) {
            if (send(client, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;  // the client left
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        if (script_.holdOpenMs > 0) {
            pollfd q{client, POLLIN, 0};
            while (poll(&q, 1, script_.holdOpenMs) == 1 && recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        }
        if (script_.reset) {
            linger off{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &off, sizeof off);
        }
        close(client);
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
    bool accepted_ = false;
};

}  // namespace testsupport
