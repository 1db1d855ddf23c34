// The messages a chat demo sends besides typed lines: that its player has
// joined, or is leaving. They start with byte 0x01, which the demo never
// sends at the start of a typed line, so a receiver tells them from lines.
// They carry no name: a receiver shows the player the host says sent one
// (PlayerNames.h), so an announcement speaks only for its sender.
#pragma once

#include <string>

enum class Announcement { kJoined, kLeaving };

// First byte of every announcement.
constexpr char kAnnouncementMark = '\x01';

// The message text that announces what: the mark and "joined" or "leaving".
std::string MakeAnnouncement(Announcement what);
// Whether text is exactly an announcement as MakeAnnouncement makes it; then
// what it says. Any other text (also one that starts with the mark) is a
// line.
bool ReadAnnouncement(const std::string& text, Announcement& what);
