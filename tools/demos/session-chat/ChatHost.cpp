// Chat demo, hosting side: session_chat_host PORT NAME
// Hosts a session on PORT (a number from 1 to 65535) and chats as NAME
// (not empty).
#include <cstdio>
#include <string>

#include "ChatArguments.h"
#include "ChatLoop.h"
#include "PortListenCheck.h"
#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

int main(int argc, char** argv) {
    const char* arguments = "PORT NAME";
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], arguments);
        return 2;
    }
    uint16_t port = 0;
    if (!ReadPortAndName(argv[0], arguments, argv[1], argv[2], port)) return 2;
    g_netSession = new NetSession();
    if (!HostSession(StringValue(static_cast<int>(port)))) {
        // What the failed start still holds is let go first, so that the
        // check finds what kept the session from the port.
        g_netSession->Reset();
        std::string why = WhyPortCannotListen(port);
        std::fprintf(stderr, "cannot host on port %u: %s\n", static_cast<unsigned>(port),
                     why.empty() ? "the session did not start" : why.c_str());
        return 1;
    }
    std::printf("hosting on port %u\n", static_cast<unsigned>(port));
    return Chat(argv[2]);
}
