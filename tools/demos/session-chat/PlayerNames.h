// The labels a chat demo shows a session's players by, by id (the id's
// number text): "ID NAME" with the name the player registered with the
// host, or "ID" alone when the host gave none. The id first makes every
// label a player's own: two players of one name differ by it, and no name
// can make a label that starts with another player's id. Names come only
// from the host, never from what players send. A name is asked while the
// host lists the player (at the demo's start, when a player it does not
// know sends its first message, normally its join announcement, and on
// /who) and kept, so a line is shown with its writer's name also after the
// writer has left. Lives as long as the chat.
#pragma once

#include <map>
#include <string>
#include <vector>

class PlayerNames {
public:
    // Reads the host's list of visible players (one request for the count
    // and one per player, each answered at once) and asks the name of each
    // listed player not known yet (answered at once when the player has a
    // name; a player listed without one costs the full 2.5 s wait, once).
    // The ids listed, in the host's order.
    std::vector<std::string> LearnListed();
    // The player's label, shown as ShownText.h shows text. For an id not
    // known yet the list is read again (LearnListed) when mayAskHost; an id
    // the host no longer lists (its player has left) is labelled by the id
    // alone from then on, without asking its name (the host would not
    // answer). Without mayAskHost (the host has gone) an id not known yet
    // is labelled by itself at once.
    const std::string& LabelOf(const std::string& id, bool mayAskHost);

private:
    std::map<std::string, std::string> labels_;
};
