// The labels a chat demo shows a session's players by, by id (the id's
// number text): "ID NAME" with the name the player registered with the
// host. The id first makes every label a player's own: two players of one
// name differ by it, and no name can make a label that starts with another
// player's id. A name is asked of the host only for a player the demo is
// about to show (the sender of a message, normally its join announcement
// first, and each player /who lists), and only while the host lists that
// player; it is kept, so a line is shown with its writer's name also after
// the writer has left. What a player says of itself never replaces a
// registered name. A player that the host no longer lists when the demo
// first shows it (it joined, spoke and left at once, or left while the demo
// waited for another name) is labelled with the name its join announcement
// gave, in quotes, as its own word: 'ID "NAME"'; with none, by "ID" alone.
// Lives as long as the chat.
#pragma once

#include <map>
#include <string>
#include <vector>

// The ids of the host's visible players, in the host's order: one request
// for the count and one per player, each answered at once (empty when the
// host is gone).
std::vector<std::string> ReadListedPlayers();

class PlayerNames {
public:
    // The label of a message's sender, shown as ShownText.h shows text. For
    // an id not known yet, when mayAskHost, the host's list is read and the
    // name of a listed player asked: answered at once when the player
    // registered one; a player listed without a name costs the full 2.5 s
    // wait, once, and is labelled by its id alone. An id the host does not
    // list (its player has left), or one that leaves while its name is
    // asked (after the 2.5 s), is labelled from then on by the id and the
    // announced name in quotes when one is given (the name a join
    // announcement of that id carried), else by the id alone, without
    // asking its name. Without mayAskHost (the host has gone) an id not
    // known yet is labelled so at once.
    const std::string& LabelOf(const std::string& id, bool mayAskHost, const std::string& announced = "");
    // The label of a player the host has just listed (for /who): known, or
    // asked of the host as LabelOf asks it. A player that has left by the
    // time its name is asked is shown by its id alone, and nothing is kept,
    // so that its join announcement, if still to be shown, gives its name.
    std::string LabelOfListed(const std::string& id);

private:
    // Asks the host for the name of a player it listed a moment ago and
    // keeps its label: false, with nothing kept, when no name came and the
    // host no longer lists the player.
    bool AskName(const std::string& id);

    std::map<std::string, std::string> labels_;
};
