// The signals on which a chat demo leaves as "/quit" does: SIGINT (Ctrl-C),
// SIGTERM and SIGHUP (its terminal closed). The handler only notes the
// signal and writes a byte to a pipe (both safe in a handler, in whichever
// thread the signal lands); the chat loop polls the pipe beside its input,
// so it wakes at once, and leaves. One set per process, caught from
// CatchLeaveSignals() to the program's end.
#pragma once

// Catches the three signals from now on. A second one of a kind ends the
// program at once (the default action), should the leaving itself hang.
// The descriptor that becomes readable once one has come (never read), for
// poll(); -1 when no pipe could be had (then LeaveSignalCaught alone
// tells, at the loop's next turn).
int CatchLeaveSignals();

// Whether one of the signals has come since CatchLeaveSignals().
bool LeaveSignalCaught();
