// Why the hosting chat demo could not host: the session commands answer
// only 0, so the demo tries the port itself, as the session layer opens it
// (TCP, every IPv4 address, SO_REUSEADDR, then listen).
#pragma once

#include <cstdint>
#include <string>

// The system's reason that a listening socket cannot be had on the port
// now (strerror's text, e.g. "Address already in use" or "Permission
// denied"), or "" when one can (the socket is closed again at once).
std::string WhyPortCannotListen(uint16_t port);
