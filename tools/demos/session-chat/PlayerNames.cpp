#include "PlayerNames.h"

#include "ShownText.h"
#include "core/StringValue.h"
#include "net/SessionCommands.h"

namespace {

// What GetSessionPlayerName answers when no name came.
const std::string kNoName = "NO_DATA";
// What GetSessionPlayerId answers when no id came.
const std::string kNoId = "0";

}  // namespace

std::vector<std::string> PlayerNames::LearnListed() {
    std::vector<std::string> listed;
    int count = static_cast<int>(CountSessionPlayers());
    for (int i = 0; i < count; ++i) {
        std::string id = GetSessionPlayerId(i).CStr();
        if (id != kNoId) listed.push_back(id);
    }
    for (const std::string& id : listed) {
        if (labels_.count(id) != 0) continue;
        std::string name = GetSessionPlayerName(StringValue(id.c_str())).CStr();
        labels_[id] = name == kNoName ? id : id + " " + ShownText(name);
    }
    return listed;
}

const std::string& PlayerNames::LabelOf(const std::string& id, bool mayAskHost, const std::string& announced) {
    auto known = labels_.find(id);
    if (known != labels_.end()) return known->second;
    if (mayAskHost) {
        LearnListed();
        known = labels_.find(id);
        if (known != labels_.end()) return known->second;
    }
    return labels_[id] = announced.empty() ? id : id + " \"" + ShownText(announced) + "\"";
}
