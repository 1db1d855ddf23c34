#include "net/HttpDownload.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "files/FileLookup.h"
#include "hawknl/NetLibrary.h"
#include "net/HttpHeaderEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kRequestBufferSize = 4096;
constexpr int32_t kReadBlockSize = 4095;
const char kRequestFormat[] = "GET %s HTTP/1.0\r\nHost:%s\r\nAccept: */*\r\nUser-Agent: Quorvex game\r\n\r\n";

// Host and path go into the request as they are: a space or a control byte
// (a line end above all) would change or add to what is asked for.
bool FitsTheRequest(const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c <= ' ' || *c == 0x7F) return false;
    }
    return true;
}

// The download's reference on the network library, its socket and the group
// it waits on; all given back when it ends.
struct DownloadConnection {
    int32_t socket = -1;
    int32_t group = -1;

    ~DownloadConnection() {
        if (group != -1) nlGroupDestroy(group);
        if (socket != -1) nlClose(socket);
        nlShutdown();
    }

    bool Open(const char* host, int32_t port) {
        if (!nlInit()) return false;
        nlSelectNetwork(NL_IP);
        nlEnable(NL_SOCKET_STATS);
        nlEnable(NL_BLOCKING_IO);
        NLaddress address;
        if (!nlGetAddrFromName(host, &address) || !nlSetAddrPort(&address, static_cast<uint16_t>(port))) return false;
        socket = nlOpen(0, NL_RELIABLE);
        if (socket < 0 || !nlConnect(socket, &address)) return false;
        group = nlGroupCreate();
        return group != -1 && nlGroupAddSocket(group, socket);
    }

    // Reads the next block, waiting at most idleMs for it and never past
    // the deadline: its size, or -1 at the end (closedByServer tells whether
    // the server closed the connection), on an error or when a wait ran out.
    int32_t ReadBlock(char* block, int idleMs, Clock::time_point deadline, bool& closedByServer) {
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return -1;
            int waitMs = left < idleMs ? static_cast<int>(left) : idleMs;
            int32_t ready;
            if (nlPollGroup(group, NL_READ_STATUS, &ready, 1, waitMs) != 1) return -1;
            int32_t n = nlRead(socket, block, kReadBlockSize);
            if (n > 0) return n;
            if (n < 0) {
                closedByServer = nlGetError() == NL_MESSAGE_END;
                return -1;
            }
        }
    }
};

// Receives the response, keeping the body in body. true when the server
// closed the connection after the end of a header of at most
// kMaxResponseHeaderBytes, before the deadline.
bool ReceiveBody(DownloadConnection& connection, int idleMs, Clock::time_point deadline, FILE* body) {
    char block[kRequestBufferSize];
    int lineFeeds = 0;
    size_t headerBytes = 0;
    bool closedByServer = false;
    for (;;) {
        int32_t n = connection.ReadBlock(block, idleMs, deadline, closedByServer);
        if (n < 0) return closedByServer && lineFeeds >= 2;
        size_t size = static_cast<size_t>(n);
        size_t bodyStart = 0;
        if (lineFeeds < 2) {
            bodyStart = ScanForHeaderEnd(lineFeeds, block, size);
            headerBytes += bodyStart;
            if (headerBytes > kMaxResponseHeaderBytes) return false;
        }
        if (lineFeeds >= 2 && bodyStart < size && body != nullptr) {
            std::fwrite(block + bodyStart, 1, size - bodyStart, body);
        }
    }
}

// Writes the received body to the file (which replaces an old one only when
// complete). Without a file that can be written the body is dropped: true.
bool StoreBody(FILE* body, const char* fileName) {
    FILE* file = OpenForWriting(fileName);
    if (file == nullptr) return true;
    bool complete = body != nullptr && !std::ferror(body) && std::fseek(body, 0, SEEK_SET) == 0;
    char chunk[65536];
    size_t n;
    while (complete && (n = std::fread(chunk, 1, sizeof chunk, body)) > 0) {
        complete = std::fwrite(chunk, 1, n, file) == n;
    }
    if (!complete || std::ferror(body)) AbandonWriting(file);
    return std::fclose(file) == 0 && complete;
}

}  // namespace

int HttpGetToFile(NetSession*, const char* host, const char* path, int32_t port, const char* fileName,
                  DownloadTimeLimits limits) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.deadlineMs);
    if (host == nullptr || path == nullptr || fileName == nullptr) return 0;
    if (!FitsTheRequest(host) || !FitsTheRequest(path)) return 0;
    // The request must fit the buffer whole: a cut request is never sent.
    char request[kRequestBufferSize];
    int requestLength = std::snprintf(request, sizeof request, kRequestFormat, path, host);
    if (requestLength < 0 || static_cast<size_t>(requestLength) >= sizeof request) return 0;

    DownloadConnection connection;
    if (!connection.Open(host, port)) return 0;
    if (nlWrite(connection.socket, request, requestLength) == -1) return 0;
    // The body waits in a file without a name, so a download that is killed
    // leaves nothing behind; it reaches the target only once complete.
    FILE* body = std::tmpfile();
    bool received = ReceiveBody(connection, limits.idleMs, deadline, body);
    bool stored = received && StoreBody(body, fileName);
    if (body != nullptr) std::fclose(body);
    return stored ? 1 : 0;
}

double DownloadUrlToFile(const StringValue& host, const StringValue& path, double port, const StringValue& fileName) {
    return HttpGetToFile(g_netSession, host.CStr(), path.CStr(), NumberToInt(port), fileName.CStr());
}
