// The messages a chat demo sends besides typed lines: that its player has
// joined, with the name it registered, or is leaving. They start with byte
// 0x01, which the demo never sends at the start of a typed line, so a
// receiver tells them from lines. An announcement speaks only for its
// sender, and its name is no more than the sender's word: a receiver shows
// the name the host has registered for the sender, and the announced one
// only when the host can no longer tell (PlayerNames.h).
#pragma once

#include <string>

enum class Announcement { kJoined, kLeaving };

// First byte of every announcement.
constexpr char kAnnouncementMark = '\x01';

// The message text that announces what: the mark and "joined NAME" or
// "leaving".
std::string MakeAnnouncement(Announcement what, const std::string& name = "");
// Whether text is an announcement: the mark and "joined" or "leaving",
// alone or followed by a space and a name; then what it says and the name
// ("" when none). Any other text (also one that starts with the mark) is a
// line.
bool ReadAnnouncement(const std::string& text, Announcement& what, std::string& name);
