/*
 * Switches TCP_NODELAY on for a library socket through its held table entry, so a close on another
 * thread keeps the descriptor open until setsockopt returns.
 */
#include "hawknl/NoDelay.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

bool nlSetNoDelay(int32_t socket) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return false;
    int yes = 1;
    if (setsockopt(entry->fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes) != 0) {
        hawknl::SetError(NL_SYSTEM_ERROR);
        return false;
    }
    return true;
}
