// The messages a chat demo sends besides typed lines: that its player has
// joined, or is leaving, with the player's name. They start with byte 0x01,
// which the demo never sends at the start of a typed line, so a receiver
// tells them from lines.
#pragma once

#include <string>

enum class Announcement { kJoined, kLeaving };

// First byte of every announcement.
constexpr char kAnnouncementMark = '\x01';

// The message text that announces what with the name.
std::string MakeAnnouncement(Announcement what, const std::string& name);
// Whether text is an announcement (as MakeAnnouncement makes them); then
// what it says and the name. Any other text is a line.
bool ReadAnnouncement(const std::string& text, Announcement& what, std::string& name);
