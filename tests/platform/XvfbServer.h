// A private X server (Xvfb, 800 x 600, 24 bits) for tests of the window
// front end: started on a free display number from :90 to :99, ready when
// it accepts connections, ended with the object.
#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"
#include "support/TestSupport.h"

namespace testsupport {

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Ready() const { return server_ != nullptr; }
    // The DISPLAY value, such as ":93".
    const std::string& Display() const { return display_; }
    // Why the server is not ready.
    const std::string& Error() const { return error_; }

private:
    // Starts the server on display `number`; true once it accepts
    // connections, false (with the reason in error_) when it ended or did
    // not answer in time.
    bool Start(int number);

    TempDir dir_;
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
    std::string error_;
};

}  // namespace testsupport
