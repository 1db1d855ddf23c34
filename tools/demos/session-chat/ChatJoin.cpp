// Chat demo, joining side: session_chat_join ADDRESS PORT NAME
// Joins the session hosted at ADDRESS (a name or dotted address) and PORT
// (a number from 1 to 65535), and chats as NAME (not empty).
#include <cstdio>

#include "ChatArguments.h"
#include "ChatLoop.h"
#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

int main(int argc, char** argv) {
    const char* arguments = "ADDRESS PORT NAME";
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], arguments);
        return 2;
    }
    uint16_t port = 0;
    if (!ReadPortAndName(argv[0], arguments, argv[2], argv[3], port)) return 2;
    g_netSession = new NetSession();
    if (!JoinSession(StringValue(argv[1]), StringValue(static_cast<int>(port)))) {
        std::fprintf(stderr, "no session at %s port %u\n", argv[1], static_cast<unsigned>(port));
        return 1;
    }
    return Chat(argv[3]);
}
