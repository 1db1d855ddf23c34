// A network of the process's own for tests and benchmarks that need fixed
// ports: only the loopback interface, brought up. Root makes one at any
// time; any other user in a user namespace of the process's own
// (support/OwnUserNamespace.h).
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/OwnUserNamespace.h"

namespace testsupport {

// Moves the calling thread (and the processes it starts afterwards) into a
// new network namespace and brings its loopback up. false when that is not
// allowed (not root, and no user namespace of the process's own: see
// EnterOwnUserNamespace, which it calls first); whyNot says why.
inline bool EnterPrivateNetwork(std::string& whyNot) {
    if (!EnterOwnUserNamespace(whyNot)) {
        whyNot = "a private network needs root or " + whyNot;
        return false;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        whyNot = std::string("no private network: ") + std::strerror(errno);
        return false;
    }
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(s, SIOCSIFFLAGS, &request) == 0;
    if (!up) whyNot = std::string("the private network's loopback is down: ") + std::strerror(errno);
    close(s);
    return up;
}

}  // namespace testsupport
