// The labels a chat demo shows a session's players by, by id (the id's
// number text): "ID NAME" with the name the player registered with the
// host. The id first makes every label a player's own: two players of one
// name differ by it, and no name can make a label that starts with another
// player's id. Names are asked of the host (HostRequests.h: many in one go,
// none waited for) for the players it lists as the chat starts, and later
// only for a player the demo is about to show (the sender of a message,
// normally its join announcement first, and each player /who lists), while
// the host lists it; they are kept, so a line is shown with its writer's
// name also after the writer has left. What a player says of itself never
// replaces a registered name. A player that the host no longer lists when
// the demo first shows it (it joined after the chat started, spoke and left
// before the demo took its first message) is labelled with the name its
// join announcement gave, in quotes, as its own word: 'ID "NAME"'; with
// none, by "ID" alone. Lives as long as the chat.
#pragma once

#include <map>
#include <string>
#include <vector>

class PlayerNames {
public:
    // Learns the registered names of every player the host lists now: the
    // list and all the names in one go each, so that a player registered
    // without a name holds nothing up.
    void LearnListed();
    // The label of a message's sender, shown as ShownText.h shows text. For
    // an id not known yet, when mayAskHost, its name is asked of the host;
    // an id the host lists without a name is labelled from then on by the
    // id alone. An id the host does not list (its player has left) is
    // labelled from then on by the id and the announced name in quotes
    // when one is given (the name a join announcement of that id carried),
    // else by the id alone. Without mayAskHost (the host has gone) an id
    // not known yet is labelled so at once.
    const std::string& LabelOf(const std::string& id, bool mayAskHost, const std::string& announced = "");
    // The labels of the players the host lists now, in its order (for
    // /who): the names not known yet asked in one go. A player without a
    // name (none registered, or it left meanwhile) is shown by its id
    // alone, and nothing is kept, so that its join announcement, if still
    // to be shown, gives its name.
    std::vector<std::string> ListedLabels();

private:
    // Asks the host for the names of those ids that have no label yet and
    // keeps the label of each that has one.
    void Learn(const std::vector<std::string>& ids);

    std::map<std::string, std::string> labels_;
};
