// What the chat demo asks its host about the players, many requests in one
// go. The host answers a name request only for a player it lists with a
// name, and the session command that asks one waits 2.5 s for an answer
// that never comes (a player registered without a name, or one that has
// left). Here every request is followed by a join check, which the host
// always answers, and the host answers one connection's requests in the
// order they came: what comes before the i-th check answers the i-th
// request, and a request left unanswered costs no wait. A batch of requests
// takes one round trip to the host.
#pragma once

#include <map>
#include <string>
#include <vector>

// The ids of the host's visible players, in the host's order: its count,
// then every id, asked in one go (empty when the host is gone).
std::vector<std::string> ReadListedPlayers();

// The names the host has registered for these ids, asked in one go: an id
// that the host lists without a name, or no longer lists, is left out.
// Answers for a host that has gone, or after a leave signal
// (LeaveSignals.h), are not waited for.
std::map<std::string, std::string> AskRegisteredNames(const std::vector<std::string>& ids);
