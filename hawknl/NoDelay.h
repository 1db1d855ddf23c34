// Small writes sent at once rather than held back until the peer has
// acknowledged earlier ones (the system's delay of small segments off).
#pragma once

#include <cstdint>

// Sets TCP_NODELAY on a socket. false (error set) when there is no such
// socket or the system refuses.
bool nlSetNoDelay(int32_t socket);
