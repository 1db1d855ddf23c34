// Downloading one URL into a local file with a single HTTP/1.0 GET.
#pragma once

#include <cstdint>

#include "core/StringValue.h"
#include "net/SessionLimits.h"

class NetSession;

// The time limits of one download (ms).
struct DownloadTimeLimits {
    int idleMs = kDownloadIdleTimeoutMs;
    int deadlineMs = kDownloadDeadlineMs;
};

// Connects to host:port (the port taken modulo 65536), sends the GET for
// path and writes the body of the response into fileName. 1 when the server
// closed the connection after the end of the response header, else 0: also
// when a wait for data runs past limits.idleMs, when the whole download runs
// past limits.deadlineMs, when the header runs past kMaxResponseHeaderBytes,
// and, before any network call, for a null text or a host or path holding a
// space or a control byte. The
// new file replaces an existing one (of the same name, or one differing only
// in case) only when the download succeeded; otherwise the old file stays as
// it was. A file that cannot be written drops the body (the result stays 1).
// Holds one reference on the network library for its duration; the session
// object is not used.
int HttpGetToFile(NetSession* session, const char* host, const char* path, int32_t port, const char* fileName,
                  DownloadTimeLimits limits = {});

// The language's command: 1.0 or 0.0 as HttpGetToFile gives it.
double DownloadUrlToFile(const StringValue& host, const StringValue& path, double port, const StringValue& fileName);
