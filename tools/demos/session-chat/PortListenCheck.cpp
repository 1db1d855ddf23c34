/*
 * Opens, binds and listens on a throwaway IPv4 TCP socket and returns the errno text of the first
 * step that fails.
 */
#include "PortListenCheck.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string WhyPortCannotListen(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::strerror(errno);
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    std::string why;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd, 1) != 0)
        why = std::strerror(errno);
    // The socket is closed on every path once it is open, so the check holds the port no longer
    // than this call.
    close(fd);
    return why;
}
