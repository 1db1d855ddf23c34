#include "net/HttpDownload.h"

#include <cstdio>
#include <cstring>

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "files/FileLookup.h"
#include "hawknl/NetLibrary.h"
#include "net/HttpHeaderEnd.h"

namespace {

constexpr size_t kRequestBufferSize = 4096;
constexpr int32_t kReadBlockSize = 4095;
const char kRequestFormat[] = "GET %s HTTP/1.0\r\nHost:%s\r\nAccept: */*\r\nUser-Agent: Quorvex game\r\n\r\n";

// Drops what was written (the old file stays) and closes the file.
void DiscardFile(FILE* file) {
    if (file == nullptr) return;
    AbandonWriting(file);
    std::fclose(file);
}

}  // namespace

int HttpGetToFile(NetSession*, const char* host, const char* path, int32_t port, const char* fileName) {
    // The request must fit the buffer whole: a cut request is never sent.
    char request[kRequestBufferSize];
    int requestLength = std::snprintf(request, sizeof request, kRequestFormat, path, host);
    if (requestLength < 0 || static_cast<size_t>(requestLength) >= sizeof request) return 0;

    if (!nlInit()) {
        nlShutdown();
        return 0;
    }
    nlSelectNetwork(NL_IP);
    nlEnable(NL_SOCKET_STATS);
    nlEnable(NL_BLOCKING_IO);

    NLaddress address;
    if (!nlGetAddrFromName(host, &address) || !nlSetAddrPort(&address, static_cast<uint16_t>(port))) {
        nlShutdown();
        return 0;
    }
    int32_t socket = nlOpen(0, NL_RELIABLE);
    if (socket < 0) {
        nlShutdown();
        return 0;
    }
    if (!nlConnect(socket, &address)) {
        nlClose(socket);
        nlShutdown();
        return 0;
    }

    // The body goes to a temporary file that replaces the target only once
    // the download is complete. Without a file the body is read and dropped.
    FILE* file = OpenForWriting(fileName);

    if (nlWrite(socket, request, requestLength) == -1) {
        DiscardFile(file);
        nlClose(socket);
        nlShutdown();
        return 0;
    }

    char block[kRequestBufferSize];
    int lineFeeds = 0;
    for (;;) {
        int32_t n = nlRead(socket, block, kReadBlockSize);
        if (n == 0) continue;
        if (n < 0) {
            bool closedByServer = nlGetError() == NL_MESSAGE_END;
            int result = 0;
            if (!closedByServer) {
                DiscardFile(file);
            } else if (file != nullptr && lineFeeds < 2) {
                // The header never ended: there is no body to keep.
                DiscardFile(file);
                result = 1;
            } else {
                // A file that cannot be completed leaves the old one and
                // fails the download.
                result = (file == nullptr || std::fclose(file) == 0) ? 1 : 0;
            }
            nlClose(socket);
            nlShutdown();
            return result;
        }
        size_t size = static_cast<size_t>(n);
        size_t bodyStart = lineFeeds < 2 ? ScanForHeaderEnd(lineFeeds, block, size) : 0;
        if (lineFeeds >= 2 && bodyStart < size && file != nullptr) {
            std::fwrite(block + bodyStart, 1, size - bodyStart, file);
        }
    }
}

double DownloadUrlToFile(const StringValue& host, const StringValue& path, double port, const StringValue& fileName) {
    return HttpGetToFile(g_netSession, host.CStr(), path.CStr(), NumberToInt(port), fileName.CStr());
}
