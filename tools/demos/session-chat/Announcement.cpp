#include "Announcement.h"

namespace {

const std::string kJoinedText = std::string(1, kAnnouncementMark) + "joined";
const std::string kLeavingText = std::string(1, kAnnouncementMark) + "leaving";

}  // namespace

std::string MakeAnnouncement(Announcement what) {
    return what == Announcement::kJoined ? kJoinedText : kLeavingText;
}

bool ReadAnnouncement(const std::string& text, Announcement& what) {
    if (text == kJoinedText) {
        what = Announcement::kJoined;
        return true;
    }
    if (text == kLeavingText) {
        what = Announcement::kLeaving;
        return true;
    }
    return false;
}
