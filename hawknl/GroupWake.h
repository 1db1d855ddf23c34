// Ends a wait on a socket group from another thread: a thread that waits
// for traffic needs no timer to see what other threads ask of it.
#pragma once

#include <cstdint>

// Ends the current nlPollGroup on the group at once, or the next one when
// none waits now (wakes do not add up: one ends one wait). That poll then
// returns what is ready, 0 when nothing is. false (error set) when there is
// no such group.
bool nlGroupWake(int32_t group);
