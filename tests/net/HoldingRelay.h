// A relay between one client and a host's port on 127.0.0.1 that keeps the
// host's side of the connection open when the client's side ends, until the
// relay goes. A host behind it loses the client's players only by the
// removals the client sends, never by the end of its connection. It runs
// on a thread of its own from construction to destruction, so a test makes
// it after its peer processes: under the emulator, a process that forks
// while another of its threads runs can hang.
#pragma once

#include <string>
#include <thread>

#include "SessionTestSupport.h"

namespace sessiontest {

class HoldingRelay {
public:
    // Listens on a port of the system's choice (Port) and forwards the first
    // connection made to it to hostPort, both ways, as the bytes come.
    explicit HoldingRelay(int hostPort);
    // Ends both sides.
    ~HoldingRelay();
    HoldingRelay(const HoldingRelay&) = delete;
    HoldingRelay& operator=(const HoldingRelay&) = delete;

    int Port() const { return listener_.Port(); }

private:
    void Run();

    const int hostPort_;
    RawListener listener_;
    int stop_[2] = {-1, -1};  // a pipe: the destructor writes to end the thread
    std::thread thread_;
};

}  // namespace sessiontest
