// Chat demo, joining side: session_chat_join ADDRESS PORT NAME
// Joins the session hosted at ADDRESS (a name or dotted address) and PORT,
// and chats as NAME.
#include <cstdio>

#include "ChatLoop.h"
#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ADDRESS PORT NAME\n", argv[0]);
        return 2;
    }
    g_netSession = new NetSession();
    if (!JoinSession(StringValue(argv[1]), StringValue(argv[2]))) {
        std::fprintf(stderr, "no session at %s port %s\n", argv[1], argv[2]);
        return 1;
    }
    return Chat(argv[3]);
}
