#include "ChatLoop.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Announcement.h"
#include "ChatArguments.h"
#include "LeaveSignals.h"
#include "MessageBacklog.h"
#include "PlayerNames.h"
#include "SendPace.h"
#include "ShownText.h"
#include "TypedLines.h"
#include "core/Services.h"
#include "net/NetPacket.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"

namespace {

const StringValue kEverybody("0");

// Lists the host's players: the list and the names not known yet are each
// asked in one go, so a player without a name holds the list up no more
// than the others.
void ListPlayers(PlayerNames& names) {
    std::vector<std::string> labels = names.ListedLabels();
    std::printf("%d player(s):\n", static_cast<int>(labels.size()));
    for (const std::string& label : labels) std::printf("  %s\n", label.c_str());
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

// Sends a typed line to everybody, or says in a line why it is not sent:
// whether it was sent.
bool SendLine(const StringValue& me, const std::string& line) {
    if (line.empty()) return false;
    if (line[0] == kAnnouncementMark) {
        std::printf("(not sent: a line cannot start with byte 0x01)\n");
    } else if (line.find('\0') != std::string::npos) {
        std::printf("(not sent: a line cannot hold a zero byte)\n");
    } else if (line.size() > kPacketMaxPayload) {
        std::printf("(not sent: a line holds at most %u bytes, this one %zu)\n", kPacketMaxPayload, line.size());
    } else if (!SendSessionMessage(me, kEverybody, StringValue(line.c_str()))) {
        std::printf("(not sent)\n");
    } else {
        return true;
    }
    return false;
}

// Shows the oldest message of the backlog: a line with its writer's label,
// what an announcement tells of its sender, or a note of messages lost.
// false when there was none.
bool ShowNextMessage(MessageBacklog& backlog, PlayerNames& names, bool hostGone) {
    BackloggedMessage entry;
    if (!backlog.Next(entry)) return false;
    if (entry.kind == BackloggedMessage::Kind::kDroppedHere) {
        std::printf("(%zu messages missing here: this screen fell %zu behind)\n", entry.dropped,
                    kMaxBackloggedMessages);
        return true;
    }
    if (entry.kind == BackloggedMessage::Kind::kSessionQueueWasFull) {
        std::printf("(messages may be missing here: this screen fell %zu behind, the most the session keeps)\n",
                    kMaxQueuedMessages);
        return true;
    }
    Announcement what;
    std::string announced;
    const bool announcement = ReadAnnouncement(entry.text, what, announced);
    if (announcement && what != Announcement::kJoined) announced.clear();
    const bool mayAskHost = !hostGone && !g_netSession->HostLost();
    const std::string& from = names.LabelOf(entry.sender, mayAskHost, announced);
    if (announcement) {
        std::printf("* %s has %s\n", from.c_str(), what == Announcement::kJoined ? "joined" : "left");
    } else {
        std::printf("<%s> %s\n", from.c_str(), ShownText(entry.text).c_str());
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
    // Players that leave before this program takes a message of theirs can
    // no longer be asked for: those here already are asked now.
    PlayerNames names;
    names.LearnListed();
    Announce(me, Announcement::kJoined, myName);
    std::printf("you are player %s; type a line to send it to everybody, /who, /quit\n", me.CStr());
    std::fflush(stdout);
    TypedLines input(STDIN_FILENO, leaveSignal);
    MessageBacklog backlog;
    SendPace pace;
    std::string line;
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
        // With messages to show, typed input is only checked, not waited
        // for, between two of them, so a /quit is acted on before the rest.
        const int paced = pace.MsUntilNextLine(SendPace::Clock::now());
        const int waitMs = !backlog.Empty() || hostGone ? 0 : paced > 0 ? paced : kIdleWaitMs;
        TypedLines::Result typed = paced > 0 ? input.Hold(waitMs) : input.Next(waitMs, line);
        const bool quit = typed == TypedLines::Result::kEnded || (typed == TypedLines::Result::kLine && line == "/quit");
        // A signal leaves at once, also with typed lines not sent yet (a
        // long paste going out at its pace).
        if (quit || LeaveSignalCaught()) {
            Leave(me, hostGone);
            break;
        }
        if (typed == TypedLines::Result::kLine && line == "/who") {
            ListPlayers(names);
        } else if (typed == TypedLines::Result::kLine && SendLine(me, line)) {
            pace.Sent(SendPace::Clock::now());
        }
        backlog.Take(me);
        if (!ShowNextMessage(backlog, names, hostGone) && hostGone) {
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
