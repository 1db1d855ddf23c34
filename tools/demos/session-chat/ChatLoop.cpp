#include "ChatLoop.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

namespace {

void ListPlayers() {
    int count = static_cast<int>(CountSessionPlayers());
    std::printf("%d player(s):\n", count);
    for (int i = 0; i < count; ++i) {
        StringValue id = GetSessionPlayerId(i);
        std::printf("  %s %s\n", id.CStr(), GetSessionPlayerName(id).CStr());
    }
}

void PrintArrivals(const StringValue& me) {
    for (;;) {
        StringValue text = ReceiveSessionMessage(me);
        if (text.Length() == 0) return;
        StringValue from = GetLastSenderId();
        std::printf("<%s> %s\n", GetSessionPlayerName(from).CStr(), text.CStr());
        std::fflush(stdout);
    }
}

}  // namespace

int Chat(const char* name) {
    StringValue me = CreateSessionPlayer(StringValue(name));
    if (me.ToNumber() < 0) {
        std::fprintf(stderr, "no player id from the host\n");
        return 1;
    }
    std::printf("you are player %s; type a line to send it to everybody, /who, /quit\n", me.CStr());
    std::fflush(stdout);
    std::string line;
    for (;;) {
        if (g_netSession->HostLost()) {
            std::printf("the host has left; the chat is over\n");
            break;
        }
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 50) > 0) {
            if (!std::getline(std::cin, line) || line == "/quit") break;
            if (line == "/who") {
                ListPlayers();
            } else if (!line.empty() && !SendSessionMessage(me, StringValue("0"), StringValue(line.c_str()))) {
                std::printf("(not sent)\n");
            }
        }
        PrintArrivals(me);
    }
    g_netSession->EndAtShutdown();
    delete g_netSession;
    g_netSession = nullptr;
    return 0;
}
