#include "Announcement.h"

namespace {

// The word after the mark, up to and with the space before the name.
const std::string kJoinedWord = std::string(1, kAnnouncementMark) + "joined ";
const std::string kLeavingWord = std::string(1, kAnnouncementMark) + "leaving ";

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

}  // namespace

std::string MakeAnnouncement(Announcement what, const std::string& name) {
    return (what == Announcement::kJoined ? kJoinedWord : kLeavingWord) + name;
}

bool ReadAnnouncement(const std::string& text, Announcement& what, std::string& name) {
    if (StartsWith(text, kJoinedWord)) {
        what = Announcement::kJoined;
        name = text.substr(kJoinedWord.size());
        return true;
    }
    if (StartsWith(text, kLeavingWord)) {
        what = Announcement::kLeaving;
        name = text.substr(kLeavingWord.size());
        return true;
    }
    return false;
}
