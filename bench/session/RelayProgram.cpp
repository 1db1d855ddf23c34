// The plain relay as a program of its own (bench/session/PlainRelay.h), the
// reference of session_load.
//
//   session_relay PORT      prints "ready" once it listens on 127.0.0.1
#include <cstdio>
#include <cstdlib>

#include "PlainRelay.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: session_relay PORT\n");
        return 2;
    }
    PlainRelay relay(static_cast<uint16_t>(std::atoi(argv[1])));
    if (!relay.Listening()) {
        std::perror("session_relay");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) relay.Pass(-1);
}
