// The names of a session's players as one chat demo knows them, by id (the
// id's number text): filled from the host's player list at the start and
// from the players' announcements (Announcement.h), so that a line is shown
// with its writer's name also after the writer has left, when the host
// knows that id no longer. Lives as long as the chat.
#pragma once

#include <map>
#include <string>

class PlayerNames {
public:
    // Records every player the host lists now (one request per player).
    void FillFromHost();
    // Records (or replaces) the name of a player.
    void Record(const std::string& id, const std::string& name);
    // The player's name. An id not recorded is asked of the host once (that
    // waits up to 2.5 s when the host does not know it) and its answer is
    // kept; when none came, it is kept as "player ID", so no id costs a
    // second wait.
    const std::string& NameOf(const std::string& id);

private:
    std::map<std::string, std::string> names_;
};
