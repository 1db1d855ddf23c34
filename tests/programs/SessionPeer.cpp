// A process that uses the network session commands as a program would, for
// the session tests: one command a line on standard input, one answer line
// on standard output (two for quit). The library's state is per process, so each peer of a
// session test is one of these.
//
//   host PORT            1 or 0          join ADDRESS PORT    1 or 0 ("-": empty address)
//   create NAME          id              remove ID            1
//   send FROM TO TEXT    1 or 0          receive ID           the text
//   await ID MS          the next text within MS ms of real time, or "<none>"
//   drain IDS N MS       takes the messages for the players IDS (ids joined by commas; empty
//                        messages too) as they come, until N are taken or MS ms of real time
//                        have passed: how many were taken, and the steady clock's milliseconds
//                        when the last of them was taken (0 when none was)
//   sender               last sender     count                visible players
//   playerid K           id              name ID              name
//   addresses            address list
//   quit                 ends the session: "ending MS" as the end begins (MS: the steady clock's
//                        milliseconds then, which every process of the machine shares), "bye"
//                        once it is over
//   flood FROM TOS N SIZE
//                        sends up to N messages of SIZE bytes, to the players TOS (ids joined by
//                        commas) in turn, stopping at the first that fails: how many were sent
//   download HOST PORT PATH FILE         1 or 0
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Services.h"
#include "net/HttpDownload.h"
#include "net/NetSession.h"
#include "net/RealTimeWait.h"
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

// The ids of a list such as "101,102,105".
std::vector<std::string> Ids(const std::string& list) {
    std::vector<std::string> ids;
    std::istringstream items(list);
    for (std::string id; std::getline(items, id, ',');) ids.push_back(id);
    return ids;
}

// Takes every message queued for the local players with those ids, empty
// ones too (the receive command tells an empty message from none by
// nothing); how many.
size_t TakeMessages(const std::vector<std::string>& ids) {
    size_t taken = 0;
    SessionLock guard(g_netSession->lock);
    for (SessionPlayer& p : g_netSession->localPlayers) {
        for (const std::string& id : ids) {
            if (p.VisibleId() != std::atoi(id.c_str())) continue;
            taken += p.messages.size();
            p.messages.clear();
        }
    }
    return taken;
}

// The steady clock's milliseconds now, which every process of the machine
// shares.
long long SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the players' messages as they come, so that their queues never
// fill, until count are taken or ms have passed: how many, and when the
// last was taken.
std::string Drain(const std::vector<std::string>& ids, size_t count, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    size_t taken = 0;
    long long lastTakenMs = 0;
    for (;;) {
        if (size_t more = TakeMessages(ids)) {
            taken += more;
            lastTakenMs = SteadyMs();
        }
        if (taken >= count || std::chrono::steady_clock::now() >= deadline) break;
        SleepRealNanoseconds(50000);
    }
    return std::to_string(taken) + " " + std::to_string(lastTakenMs);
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
    if (command == "drain") {
        size_t count = 0;
        int ms = 0;
        words >> a >> count >> ms;
        return Drain(Ids(a), count, ms);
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
        std::vector<std::string> targets = Ids(b);
        int sent = 0;
        while (sent < count && !targets.empty() &&
               SendSessionMessage(StringValue(a.c_str()), StringValue(targets[sent % targets.size()].c_str()), text)) {
            ++sent;
        }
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
    std::cout << "ending " << SteadyMs() << std::endl;
    g_netSession->EndAtShutdown();
    delete g_netSession;
    g_netSession = nullptr;
    std::cout << "bye" << std::endl;
    return 0;
}
