#include "PlayerNames.h"

#include "ShownText.h"
#include "core/StringValue.h"
#include "net/SessionCommands.h"

namespace {

// What GetSessionPlayerName answers when no name came.
const std::string kNoName = "NO_DATA";
// What GetSessionPlayerId answers when no id came.
const std::string kNoId = "0";

bool IsListed(const std::string& id) {
    int count = static_cast<int>(CountSessionPlayers());
    for (int i = 0; i < count; ++i) {
        if (GetSessionPlayerId(i).CStr() == id) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> ReadListedPlayers() {
    std::vector<std::string> listed;
    int count = static_cast<int>(CountSessionPlayers());
    for (int i = 0; i < count; ++i) {
        std::string id = GetSessionPlayerId(i).CStr();
        if (id != kNoId) listed.push_back(id);
    }
    return listed;
}

bool PlayerNames::AskName(const std::string& id) {
    std::string name = GetSessionPlayerName(StringValue(id.c_str())).CStr();
    if (name != kNoName) {
        labels_[id] = id + " " + ShownText(name);
        return true;
    }
    // The host answers no name request for a player that registered no
    // name, nor for one it no longer lists: the list tells which.
    if (!IsListed(id)) return false;
    labels_[id] = id;
    return true;
}

const std::string& PlayerNames::LabelOf(const std::string& id, bool mayAskHost, const std::string& announced) {
    auto known = labels_.find(id);
    if (known != labels_.end()) return known->second;
    if (mayAskHost && IsListed(id) && AskName(id)) return labels_[id];
    return labels_[id] = announced.empty() ? id : id + " \"" + ShownText(announced) + "\"";
}

std::string PlayerNames::LabelOfListed(const std::string& id) {
    auto known = labels_.find(id);
    if (known != labels_.end()) return known->second;
    return AskName(id) ? labels_[id] : id;
}
