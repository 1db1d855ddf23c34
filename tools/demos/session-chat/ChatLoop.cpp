#include "ChatLoop.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Announcement.h"
#include "ChatArguments.h"
#include "LeaveSignals.h"
#include "PlayerNames.h"
#include "ShownText.h"
#include "TypedLines.h"
#include "core/Services.h"
#include "net/NetPacket.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

namespace {

// How long the loop waits for typed input when no message is queued (ms).
constexpr int kIdleWaitMs = 50;

const StringValue kEverybody("0");

// Lists the host's players, each shown as soon as its name is known (a
// player listed without a name takes a wait of its own, once).
void ListPlayers(PlayerNames& names) {
    std::vector<std::string> listed = ReadListedPlayers();
    std::printf("%d player(s):\n", static_cast<int>(listed.size()));
    std::fflush(stdout);
    for (const std::string& id : listed) {
        std::printf("  %s\n", names.LabelOfListed(id).c_str());
        std::fflush(stdout);
    }
}

void Announce(const StringValue& me, Announcement what, const std::string& name = "") {
    SendSessionMessage(me, kEverybody, StringValue(MakeAnnouncement(what, name).c_str()));
}

// Tells everybody that the player leaves. A host passes its own messages on
// in its session thread, which its end stops: one answer from it comes after
// they have gone.
void Leave(const StringValue& me, bool hostGone) {
    if (hostGone) return;
    Announce(me, Announcement::kLeaving);
    if (g_netSession->hosting) CountSessionPlayers();
}

// Sends a typed line to everybody, or says in a line why it is not sent.
void SendLine(const StringValue& me, const std::string& line) {
    if (line.empty()) return;
    if (line[0] == kAnnouncementMark) {
        std::printf("(not sent: a line cannot start with byte 0x01)\n");
    } else if (line.find('\0') != std::string::npos) {
        std::printf("(not sent: a line cannot hold a zero byte)\n");
    } else if (line.size() > kPacketMaxPayload) {
        std::printf("(not sent: a line holds at most %u bytes, this one %zu)\n", kPacketMaxPayload, line.size());
    } else if (!SendSessionMessage(me, kEverybody, StringValue(line.c_str()))) {
        std::printf("(not sent)\n");
    }
}

// Shows the oldest message queued for me: a line with its writer's label,
// or what an announcement tells of its sender. false when none was queued.
bool ShowNextMessage(const StringValue& me, PlayerNames& names, bool hostGone) {
    StringValue text = ReceiveSessionMessage(me);
    if (text.Length() == 0) return false;
    Announcement what;
    std::string announced;
    const bool announcement = ReadAnnouncement(text.CStr(), what, announced);
    if (announcement && what != Announcement::kJoined) announced.clear();
    const std::string& from = names.LabelOf(GetLastSenderId().CStr(), !hostGone, announced);
    if (announcement) {
        std::printf("* %s has %s\n", from.c_str(), what == Announcement::kJoined ? "joined" : "left");
    } else {
        std::printf("<%s> %s\n", from.c_str(), ShownText(text.CStr()).c_str());
    }
    return true;
}

}  // namespace

int Chat(const char* name) {
    const int leaveSignal = CatchLeaveSignals();
    const std::string myName = NameToRegister(name);
    StringValue me = CreateSessionPlayer(StringValue(myName.c_str()));
    if (me.ToNumber() < 0) {
        std::fprintf(stderr, "no player id from the host\n");
        return 1;
    }
    PlayerNames names;
    Announce(me, Announcement::kJoined, myName);
    std::printf("you are player %s; type a line to send it to everybody, /who, /quit\n", me.CStr());
    std::fflush(stdout);
    TypedLines input(STDIN_FILENO, leaveSignal);
    std::string line;
    // Whether a message was shown last turn, so more may be queued: then
    // typed input is only checked, not waited for, between messages, and a
    // /quit is acted on before the rest of the queue.
    bool busy = false;
    // Whether the connection to the host has ended: the chat ends once the
    // messages that came before the end are shown.
    bool hostGone = false;
    for (;;) {
        if (!hostGone && g_netSession->HostLost()) {
            // The session thread tells of the end before it queues what it
            // read last; once it has stopped, the queue is complete.
            g_netSession->StopThread();
            hostGone = true;
        }
        TypedLines::Result typed = input.Next(busy || hostGone ? 0 : kIdleWaitMs, line);
        if (typed == TypedLines::Result::kEnded || (typed == TypedLines::Result::kLine && line == "/quit") ||
            LeaveSignalCaught()) {
            Leave(me, hostGone);
            break;
        }
        if (typed == TypedLines::Result::kLine && line == "/who") {
            ListPlayers(names);
        } else if (typed == TypedLines::Result::kLine) {
            SendLine(me, line);
        }
        busy = ShowNextMessage(me, names, hostGone);
        if (hostGone && !busy) {
            std::printf("the host has left; the chat is over\n");
            break;
        }
        std::fflush(stdout);
    }
    std::fflush(stdout);
    g_netSession->EndAtShutdown();
    delete g_netSession;
    g_netSession = nullptr;
    return 0;
}
