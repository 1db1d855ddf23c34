// Chat demo, hosting side: session_chat_host PORT NAME
// Hosts a session on PORT (26000 when it is not a port) and chats as NAME.
#include <cstdio>

#include "ChatLoop.h"
#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PORT NAME\n", argv[0]);
        return 2;
    }
    g_netSession = new NetSession();
    if (!HostSession(StringValue(argv[1]))) {
        std::fprintf(stderr, "cannot host on port %s\n", argv[1]);
        return 1;
    }
    std::printf("hosting on port %u\n", static_cast<unsigned>(SessionPortOf(StringValue(argv[1]))));
    return Chat(argv[2]);
}
