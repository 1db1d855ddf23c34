// The part both chat demo programs share: a player in a running session
// that sends each line typed to everybody and prints what the others send.
#pragma once

// Creates the player, tells everybody its name (Announcement.h) and chats
// until end of input, "/quit" (acted on at once, whatever is still queued
// to show) or the end of the connection to the host (told in one line);
// leaving by end of input or "/quit" tells everybody first. "/who" lists
// the players the host knows. Each line received is shown as "<NAME> TEXT"
// with the name of the player who wrote it, also when that player has left
// since, and announcements as "* NAME has joined" and "* NAME has left"
// (ShownText.h: on one line each). Returns the process's exit status.
int Chat(const char* name);
