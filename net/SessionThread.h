// The session thread: the only code that reads the session's sockets,
// accepts connections and answers as the host. Its body is one step (a
// pass) that a thin loop calls between waits for traffic, so tests can
// drive passes without a thread.
#pragma once

#include "net/NetSession.h"
#include "net/SessionThreadState.h"

// Makes the group of the session's sockets. The flags were set by
// NetSession::StartThread.
void BeginSessionThread(NetSession& session, SessionThreadState& state);

enum class PassResult { kGoOn, kEnd };

// One pass (the steps as file:function: the map at the top of
// net/SessionThread.cpp): stop check; registrations of new local players
// sent and given-up ones freed; messages read from the client socket (up to
// kMaxClientBytesPerPass) and, on the host, connections without a player
// past their time closed, one connection accepted (in place of the oldest
// without players when the table is full) and messages read from each
// connection that has them (its ConnectionShareOfAPass), a text message for
// a player of another connection relayed as it is read while nothing read
// before it waits for the rest of the pass; then FinishPass. kEnd when the
// stop request is set, or when the listening socket broke (both sockets are
// then closed).
PassResult SessionPass(NetSession& session, SessionThreadState& state);
// The end of a pass: what its reads kept handled (local delivery, ids and
// answers under the session lock, then the host's dispatch, writing once
// the outbox holds outputWriteAt bytes), the messages forgotten, and the
// outbox written, one batch per connection (while reads left messages, the
// output may wait for the next passes', up to 4 passes and 64 KB).
void FinishPass(NetSession& session, SessionThreadState& state);

// Waits up to ms for traffic on the session's sockets; the next pass reads
// the sockets found ready.
void WaitForTraffic(SessionThreadState& state, int ms);
// Waits for traffic, or for the program's wake (NetSession::WakeThread),
// without end; on the host at most until the first connection without a
// player is due; not at all while a pass's output is held; at most 10 ms
// while output waits for room.
void WaitBetweenPasses(SessionThreadState& state);

// Closes the accepted connections and the group, then, as the thread's last
// touch of the session, sets stop request 1 and running 0 under the lock.
void EndSessionThread(NetSession& session, SessionThreadState& state);

// The thread's body (argument: the NetSession), started detached by
// NetSession::StartThread.
void* SessionThreadMain(void* session);
