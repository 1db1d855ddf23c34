// The language's network session commands. They run on the main thread and
// work on the one session (g_netSession); without it they return their
// failure values. Ids and numbers handed back as text are number texts
// ("101", "-1"); a player id given as text is read as a number and
// truncated toward zero.
#pragma once

#include <cstdint>

#include "core/StringValue.h"

// The port a port text names for HostSession and JoinSession: the number,
// fractions cut, when it is from 1 to 65535, else 26000.
uint16_t SessionPortOf(const StringValue& port);

// Starts hosting on the port (26000 when the text is not a number from 1 to
// 65535, fractions cut): resets the session, listens, connects its own
// client to itself and starts the session thread. 1 or 0.
double HostSession(const StringValue& port);
// Joins the host at the address (a name or dotted address; empty: this
// machine) and port (as HostSession): resets the session, connects, starts
// the session thread and sends a join check. 1 when the host answered.
double JoinSession(const StringValue& address, const StringValue& port);
// Creates a local player of that name (cut to 127 characters) and waits up
// to 2.5 s for its id: the id, or "-1".
StringValue CreateSessionPlayer(const StringValue& name);
// Tells the host that the player leaves (nothing for a negative id); the
// local record stays. Always 1.
double RemoveSessionPlayer(const StringValue& id);
// Sends a text from sender to target (0: everybody else). 0 when the text is
// longer than 1024 bytes or the write failed, else 1.
double SendSessionMessage(const StringValue& sender, const StringValue& target, const StringValue& message);
// (A write waits up to kSendRoomWaitMs while the host is behind in reading;
// past that the message is not sent and the result is 0, but the session
// goes on.)
// The oldest message of that local player, or the empty text.
StringValue ReceiveSessionMessage(const StringValue& id);
// Sender of the message ReceiveSessionMessage last took ("0" before any).
StringValue GetLastSenderId();
// Visible players at the host; 0 on failure.
double CountSessionPlayers();
// Id of the index-th visible player at the host (from 0); "0" when none or
// on failure.
StringValue GetSessionPlayerId(double index);
// A player's name from the host; "NO_DATA" on failure (the host does not
// answer for an id it does not know, so that takes the full wait).
StringValue GetSessionPlayerName(const StringValue& id);
// Ends any session and lists this machine's IPv4 addresses joined by "|"
// (empty when port 26000 cannot be opened).
StringValue ResetSessionAndListAddresses();
