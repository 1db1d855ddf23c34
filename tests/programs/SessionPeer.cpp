// A process that uses the network session commands as a program would, for
// the session tests: one command a line on standard input, one answer line
// on standard output. The library's state is per process, so each peer of a
// session test is one of these.
//
//   host PORT            1 or 0          join ADDRESS PORT    1 or 0 ("-": empty address)
//   create NAME          id              remove ID            1
//   send FROM TO TEXT    1 or 0          receive ID           the text
//   await ID MS          the next text within MS ms of real time, or "<none>"
//   sender               last sender     count                visible players
//   playerid K           id              name ID              name
//   addresses            address list    quit                 ends the session, "bye"
//   flood FROM TO N SIZE sends up to N messages of SIZE bytes, stopping at the first that fails:
//                        how many were sent
//   download HOST PORT PATH FILE         1 or 0
#include <time.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "core/Services.h"
#include "net/HttpDownload.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

namespace {

std::string Rest(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest == "-" ? std::string() : rest;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Await(const std::string& id, int ms) {
    for (int waited = 0; waited <= ms; ++waited) {
        StringValue text = ReceiveSessionMessage(StringValue(id.c_str()));
        if (text.Length() > 0) return text.CStr();
        timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return "<none>";
}

std::string Run(const std::string& line) {
    std::istringstream words(line);
    std::string command, a, b;
    words >> command;
    if (command == "host") return words >> a, Number(HostSession(StringValue(a.c_str())));
    if (command == "join") {
        words >> a >> b;
        return Number(JoinSession(StringValue(a == "-" ? "" : a.c_str()), StringValue(b.c_str())));
    }
    if (command == "create") return CreateSessionPlayer(StringValue(Rest(words).c_str())).CStr();
    if (command == "remove") return words >> a, Number(RemoveSessionPlayer(StringValue(a.c_str())));
    if (command == "send") {
        words >> a >> b;
        std::string text = Rest(words);
        return Number(SendSessionMessage(StringValue(a.c_str()), StringValue(b.c_str()), StringValue(text.c_str())));
    }
    if (command == "receive") return words >> a, ReceiveSessionMessage(StringValue(a.c_str())).CStr();
    if (command == "await") {
        int ms = 0;
        words >> a >> ms;
        return Await(a, ms);
    }
    if (command == "sender") return GetLastSenderId().CStr();
    if (command == "count") return Number(CountSessionPlayers());
    if (command == "playerid") return words >> a, GetSessionPlayerId(std::stod(a)).CStr();
    if (command == "name") return words >> a, GetSessionPlayerName(StringValue(a.c_str())).CStr();
    if (command == "addresses") return ResetSessionAndListAddresses().CStr();
    if (command == "flood") {
        int count = 0, size = 0;
        words >> a >> b >> count >> size;
        StringValue text(std::string(static_cast<size_t>(size), 'f').c_str());
        int sent = 0;
        while (sent < count && SendSessionMessage(StringValue(a.c_str()), StringValue(b.c_str()), text)) ++sent;
        return std::to_string(sent);
    }
    if (command == "download") {
        std::string host, port, path, file;
        words >> host >> port >> path >> file;
        return Number(DownloadUrlToFile(StringValue(host.c_str()), StringValue(path.c_str()), std::stod(port),
                                        StringValue(file.c_str())));
    }
    return "unknown command";
}

}  // namespace

int main() {
    g_netSession = new NetSession();
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        std::cout << Run(line) << std::endl;
    }
    g_netSession->EndAtShutdown();
    delete g_netSession;
    g_netSession = nullptr;
    std::cout << "bye" << std::endl;
    return 0;
}
