/*
 * Keeps id-to-label strings, filled from batched host requests: Learn asks only about ids with no
 * label, LabelOf falls back to the host's list and then to the announced name, and ListedLabels
 * shows the current list.
 */
#include "PlayerNames.h"

#include <algorithm>

#include "HostRequests.h"
#include "ShownText.h"

void PlayerNames::Learn(const std::vector<std::string>& ids) {
    std::vector<std::string> unknown;
    for (const std::string& id : ids) {
        if (labels_.count(id) == 0) unknown.push_back(id);
    }
    for (const auto& [id, name] : AskRegisteredNames(unknown)) labels_[id] = id + " " + ShownText(name);
}

void PlayerNames::LearnListed() { Learn(ReadListedPlayers()); }

const std::string& PlayerNames::LabelOf(const std::string& id, bool mayAskHost, const std::string& announced) {
    auto known = labels_.find(id);
    if (known != labels_.end()) return known->second;
    if (mayAskHost) {
        Learn({id});
        known = labels_.find(id);
        if (known != labels_.end()) return known->second;
        const std::vector<std::string> listed = ReadListedPlayers();
        // The host lists the id but has no name for it, so the bare id is stored and the host is
        // not asked about this id again.
        if (std::find(listed.begin(), listed.end(), id) != listed.end()) return labels_[id] = id;
    }
    return labels_[id] = announced.empty() ? id : id + " \"" + ShownText(announced) + "\"";
}

std::vector<std::string> PlayerNames::ListedLabels() {
    const std::vector<std::string> listed = ReadListedPlayers();
    Learn(listed);
    std::vector<std::string> shown;
    for (const std::string& id : listed) {
        auto known = labels_.find(id);
        // An id that Learn found no name for is shown bare here but not stored, unlike in LabelOf.
        shown.push_back(known != labels_.end() ? known->second : id);
    }
    return shown;
}
