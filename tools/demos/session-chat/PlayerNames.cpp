#include "PlayerNames.h"

#include "core/StringValue.h"
#include "net/SessionCommands.h"

namespace {

// What GetSessionPlayerName answers when no name came.
const std::string kNoName = "NO_DATA";

}  // namespace

void PlayerNames::FillFromHost() {
    int count = static_cast<int>(CountSessionPlayers());
    for (int i = 0; i < count; ++i) {
        StringValue id = GetSessionPlayerId(i);
        StringValue name = GetSessionPlayerName(id);
        if (name.CStr() != kNoName) Record(id.CStr(), name.CStr());
    }
}

void PlayerNames::Record(const std::string& id, const std::string& name) { names_[id] = name; }

const std::string& PlayerNames::NameOf(const std::string& id) {
    auto known = names_.find(id);
    if (known != names_.end()) return known->second;
    std::string name = GetSessionPlayerName(StringValue(id.c_str())).CStr();
    if (name == kNoName) name = "player " + id;
    return names_[id] = name;
}
