// The HTTP download: the input is the whole response of a server on
// 127.0.0.1, fetched by the download command's own code into a file of a
// private folder. The file must hold exactly the bytes after the header's
// empty line, or not exist when the header never ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz/support/FuzzSupport.h"
#include "net/HttpDownload.h"

namespace {

std::mutex g_lock;
std::string g_response;  // what the server sends next

// Answers each connection with g_response after reading the request.
void Serve(int listener) {
    for (;;) {
        int client = accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char buffer[4096];
        ssize_t n;
        while (request.find("\r\n\r\n") == std::string::npos && (n = recv(client, buffer, sizeof buffer, 0)) > 0)
            request.append(buffer, static_cast<size_t>(n));
        std::string response;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            response = g_response;
        }
        for (size_t sent = 0; sent < response.size();) {
            n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        shutdown(client, SHUT_WR);
        while (recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        close(client);
    }
}

// Starts the server once; its port.
int ServerPort() {
    static const int port = [] {
        int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            fuzzsupport::Fail("no listening socket on 127.0.0.1");
        std::thread(Serve, listener).detach();
        return static_cast<int>(ntohs(address.sin_port));
    }();
    return port;
}

// A private folder (in memory where the system has one), removed at exit.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/gp2x-http-fuzz.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fuzzsupport::Fail("no private folder");
        static std::string removed = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return pattern;
    }();
    return folder;
}

// Where the header ends: after the byte at which two line feeds have come
// with nothing but carriage returns between them; npos when it never does.
size_t BodyStart(const std::string& response) {
    int lineFeeds = 0;
    for (size_t i = 0; i < response.size(); ++i) {
        if (response[i] == '\r') continue;
        lineFeeds = response[i] == '\n' ? lineFeeds + 1 : 0;
        if (lineFeeds == 2) return i + 1;
    }
    return std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    const std::string response(reinterpret_cast<const char*>(data), size);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_response = response;
    }
    const std::string file = Folder() + "/body.dat";
    std::filesystem::remove(file);
    const int downloaded = HttpGetToFile(nullptr, "127.0.0.1", "/file.dat", ServerPort(), file.c_str());
    const size_t body = BodyStart(response);
    std::ifstream in(file, std::ios::binary);
    if (body == std::string::npos) {
        if (downloaded != 0) fuzzsupport::Fail("a response without a header end counted as a download");
        if (in) fuzzsupport::Fail("a response without a header end left a file");
        return 0;
    }
    if (downloaded != 1) fuzzsupport::Fail("a complete response did not download");
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (written != response.substr(body)) fuzzsupport::Fail("the file is not the response's body");
    return 0;
}
