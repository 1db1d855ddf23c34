// The part both chat demo programs share: a player in a running session
// that sends each line typed to everybody and prints what the others send.
#pragma once

// Creates the player (name as NameToRegister cuts it, ChatArguments.h),
// learns the names of the players already there (PlayerNames.h), tells
// everybody that it has joined (Announcement.h) and chats until end of
// input, "/quit" or SIGINT, SIGTERM or SIGHUP (LeaveSignals.h), or the end
// of the connection to the host (told in one line); leaving by any but the
// last tells everybody first. Each way of leaving is acted on at once,
// whatever is still queued to show (input is looked at between every two
// messages shown); the end of input and "/quit" come after the lines typed
// before them have gone, while a signal leaves those not sent yet unsent.
// "/who" lists the players the host knows: "N player(s):", then each as
// "  LABEL".
// Each line received is shown as "<LABEL> TEXT" with the label of the
// player the host says wrote it (PlayerNames.h: its id and registered
// name, also when that player has left since), announcements as "* LABEL
// has joined" and "* LABEL has left" (ShownText.h: on one line each).
// Messages are taken from the session at every turn (MessageBacklog.h),
// and typed lines go out at a pace the other screens keep up with
// (SendPace.h); where messages were lost, a line says so. A typed line
// that cannot be sent as it is (it starts with byte 0x01, holds a zero
// byte or is longer than 1024 bytes) is not sent, and a line says why.
// Returns the process's exit status (0 also when left on a signal).
int Chat(const char* name);
