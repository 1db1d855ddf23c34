// The labels a chat demo shows a session's players by, by id (the id's
// number text): "ID NAME" with the name the player registered with the
// host. The id first makes every label a player's own: two players of one
// name differ by it, and no name can make a label that starts with another
// player's id. A name is asked of the host while the host lists the player
// (at the demo's start, when a player it does not know sends its first
// message, normally its join announcement, and on /who) and kept, so a
// line is shown with its writer's name also after the writer has left.
// What a player says of itself never replaces a registered name. Only a
// player that the host no longer lists when the demo first hears of it
// (it joined, spoke and left at once) is labelled with the name its join
// announcement gave, in quotes, as its own word: 'ID "NAME"'; with none,
// by "ID" alone. Lives as long as the chat.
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
    // the host no longer lists (its player has left) is labelled from then
    // on by the id and the announced name in quotes when one is given (the
    // name a join announcement of that id carried), else by the id alone,
    // without asking its name (the host would not answer). Without
    // mayAskHost (the host has gone) an id not known yet is labelled so at
    // once.
    const std::string& LabelOf(const std::string& id, bool mayAskHost, const std::string& announced = "");

private:
    std::map<std::string, std::string> labels_;
};
