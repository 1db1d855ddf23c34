// A network of the process's own for tests and benchmarks that need fixed
// ports: only the loopback interface, brought up.
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

// Moves the calling thread (and the processes it starts afterwards) into a
// new network namespace and brings its loopback up. false when that is not
// allowed (not root).
inline bool EnterPrivateNetwork() {
    if (unshare(CLONE_NEWNET) != 0) return false;
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(s, SIOCSIFFLAGS, &request) == 0;
    close(s);
    return up;
}

}  // namespace testsupport
