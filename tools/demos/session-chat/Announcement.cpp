/*
 * Builds and parses announcement texts. Both kinds start with the mark. Parsing tries the joined
 * word, then the leaving word, with one rule for both: the word alone, or the word, one space and
 * a name.
 */
#include "Announcement.h"

namespace {

const std::string kJoinedText = std::string(1, kAnnouncementMark) + "joined";
const std::string kLeavingText = std::string(1, kAnnouncementMark) + "leaving";

// Whether text is word alone or word, a space and a name (then in name).
bool ReadWord(const std::string& text, const std::string& word, std::string& name) {
    // With a length past the end, compare uses only what the text holds, so a shorter text fails
    // instead of reading out of range.
    if (text.compare(0, word.size(), word) != 0) return false;
    if (text.size() == word.size()) {
        name.clear();
        return true;
    }
    // Rejects texts such as "joinedX" that only begin with the word.
    if (text[word.size()] != ' ') return false;
    // The name is everything after the first space, further spaces included; a text ending in the
    // word and a space gives an empty name.
    name = text.substr(word.size() + 1);
    return true;
}

}  // namespace

std::string MakeAnnouncement(Announcement what, const std::string& name) {
    // Leaving carries no name, so a given name is dropped.
    if (what == Announcement::kLeaving) return kLeavingText;
    return name.empty() ? kJoinedText : kJoinedText + " " + name;
}

bool ReadAnnouncement(const std::string& text, Announcement& what, std::string& name) {
    if (ReadWord(text, kJoinedText, name)) {
        what = Announcement::kJoined;
        return true;
    }
    if (ReadWord(text, kLeavingText, name)) {
        what = Announcement::kLeaving;
        return true;
    }
    return false;
}
