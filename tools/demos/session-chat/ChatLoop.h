// The part both chat demo programs share: a player in a running session
// that sends each line typed to everybody and prints what the others send.
#pragma once

// Creates the player and chats until end of input, "/quit" or the end of
// the connection to the host (told in one line); "/who" lists the players
// the host knows. Returns the process's exit status.
int Chat(const char* name);
