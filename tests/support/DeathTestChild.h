// The child of a death test is a fork of the test program. The exit() that
// ends it (the runtime's own end among others) would run every exit handler
// and static destructor the parent registered before the fork: those remove
// the parent's temporary folders (its test sounds) and free what the parent
// still holds, while the parent goes on using them.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

// Called first in a death test's statement. When the child then calls
// exit(status), the exit handlers and static destructors the child itself
// registered after this call still run (the runtime's end handler, a test's
// report at exit); then the child leaves with that status at once, running
// none of its parent's.
inline void EndChildBeforeTheParentsExitHandlers() {
    on_exit(
        [](int status, void*) {
            std::fflush(nullptr);
            _exit(status);
        },
        nullptr);
}

}  // namespace testsupport
