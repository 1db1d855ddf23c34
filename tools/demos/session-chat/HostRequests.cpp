#include "HostRequests.h"

#include <algorithm>
#include <optional>

#include "LeaveSignals.h"
#include "core/Services.h"
#include "core/StringValue.h"
#include "net/NetSession.h"
#include "net/RealTimeWait.h"
#include "net/SessionCommands.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

// Requests sent in one go: each takes up to two answers (its own and its
// check's), and the session keeps kMaxQueuedReplies of them.
constexpr size_t kRequestsAtOnce = kMaxQueuedReplies / 2;

// Whether to wait any longer for the host's answers.
bool MayWait(NetSession& session) { return !session.HostLost() && !LeaveSignalCaught(); }

// Sends the requests, each followed by a join check, and takes their
// answers: for each, the host's answer, or none when the host gave none
// (or the wait ended first: kAnswerWaitMs in all, less when the host has
// gone or a leave signal came).
std::vector<std::optional<NetPacket>> AskInTurn(NetSession& session, const std::vector<NetPacket>& requests) {
    std::vector<std::optional<NetPacket>> answers(requests.size());
    // The player the requests come from, made by the first request.
    if (session.ownRequestId < 0) CountSessionPlayers();
    if (session.ownRequestId < 0) return answers;
    for (size_t first = 0; first < requests.size(); first += kRequestsAtOnce) {
        const size_t end = std::min(requests.size(), first + kRequestsAtOnce);
        {
            // What is left is late answers to earlier requests.
            SessionLock guard(session.lock);
            session.replies.clear();
        }
        for (size_t i = first; i < end; ++i) {
            NetPacket request = requests[i];
            NetPacket check = MakePacket(kPacketJoin, 0, session.ownRequestId);
            request.target = 0;
            request.sender = session.ownRequestId;
            if (!session.SendPacket(session.clientSocket, request) || !session.SendPacket(session.clientSocket, check))
                return answers;
        }
        size_t next = first;
        RealTimeWait wait(kAnswerWaitMs);
        do {
            SessionLock guard(session.lock);
            for (; !session.replies.empty() && next < end; session.replies.pop_front()) {
                const NetPacket& reply = session.replies.front();
                if (reply.type == kPacketJoin) {
                    ++next;
                } else if (reply.type == requests[next].type) {
                    answers[next] = reply;
                }
            }
        } while (next < end && MayWait(session) && wait.Pause());
        if (next < end) return answers;
    }
    return answers;
}

}  // namespace

std::vector<std::string> ReadListedPlayers() {
    std::vector<std::string> listed;
    if (g_netSession == nullptr || !MayWait(*g_netSession)) return listed;
    const int count = static_cast<int>(CountSessionPlayers());
    std::vector<NetPacket> requests;
    for (int index = 0; index < count; ++index) {
        requests.push_back(MakePacket(kPacketPlayerId, 0, 0));
        SetPayloadInt(requests.back(), index);
    }
    for (const std::optional<NetPacket>& answer : AskInTurn(*g_netSession, requests)) {
        // Id 0: fewer players are listed now than were counted.
        if (answer && PayloadInt(*answer) != 0) listed.push_back(std::to_string(PayloadInt(*answer)));
    }
    return listed;
}

std::map<std::string, std::string> AskRegisteredNames(const std::vector<std::string>& ids) {
    std::map<std::string, std::string> names;
    if (g_netSession == nullptr || ids.empty() || !MayWait(*g_netSession)) return names;
    std::vector<NetPacket> requests;
    for (const std::string& id : ids) {
        requests.push_back(MakePacket(kPacketPlayerName, 0, 0));
        SetPayloadInt(requests.back(), static_cast<int32_t>(StringValue(id.c_str()).ToNumber()));
    }
    std::vector<std::optional<NetPacket>> answers = AskInTurn(*g_netSession, requests);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (answers[i]) names[ids[i]] = PayloadText(*answers[i]);
    }
    return names;
}
