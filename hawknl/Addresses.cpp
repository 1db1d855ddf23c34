// Addresses of the networking library: names, ports, the own addresses and
// their text.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

using hawknl::SetError;

// Fills NLaddress values (host in network byte order, port in host order) from a host name, from a
// socket's own or peer end, or from the machine's up IPv4 interfaces, and prints one as dotted
// text. Each failure records an error through SetError and returns false or null. Here the address
// is reset to NLaddress{} before the name is checked, the first IPv4 result of getaddrinfo
// supplies the host, and the port stays 0 until nlSetAddrPort sets it on a valid address.
bool nlGetAddrFromName(const char* name, NLaddress* address) {
    if (address == nullptr) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    *address = NLaddress{};
    if (name == nullptr || name[0] == 0) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address->host = in->sin_addr.s_addr;
    address->port = 0;
    address->valid = true;
    freeaddrinfo(found);
    return true;
}

bool nlSetAddrPort(NLaddress* address, uint16_t port) {
    if (address == nullptr || !address->valid) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    address->port = port;
    return true;
}

bool nlGetLocalAddr(int32_t socket, NLaddress* address) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry || address == nullptr) {
        // A null address sets an address error only when the socket was found; an unknown socket
        // sets none here.
        if (entry) SetError(NL_ADDRESS_ERROR);
        return false;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(entry->fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        SetError(NL_SYSTEM_ERROR);
        return false;
    }
    address->host = local.sin_addr.s_addr == htonl(INADDR_ANY) ? htonl(INADDR_LOOPBACK) : local.sin_addr.s_addr;
    address->port = ntohs(local.sin_port);
    address->valid = true;
    return true;
}

bool nlGetRemoteAddr(int32_t socket, NLaddress* address) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry || address == nullptr) {
        if (entry) SetError(NL_ADDRESS_ERROR);
        return false;
    }
    sockaddr_in remote{};
    socklen_t length = sizeof remote;
    // A peer that is not IPv4 fails as an address error, not a system error.
    if (getpeername(entry->fd, reinterpret_cast<sockaddr*>(&remote), &length) != 0 || remote.sin_family != AF_INET) {
        SetError(NL_ADDRESS_ERROR);
        return false;
    }
    address->host = remote.sin_addr.s_addr;
    address->port = ntohs(remote.sin_port);
    address->valid = true;
    return true;
}

const NLaddress* nlGetAllLocalAddr(int32_t* count) {
    // The returned array stays in place until the same thread calls again, which clears and
    // refills it.
    thread_local std::vector<NLaddress> addresses;
    addresses.clear();
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
            if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
            NLaddress address;
            address.host = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
            address.valid = true;
            addresses.push_back(address);
        }
        freeifaddrs(interfaces);
    }
    // The count is written even when no address is found, as 0.
    if (count != nullptr) *count = static_cast<int32_t>(addresses.size());
    if (addresses.empty()) {
        SetError(NL_ADDRESS_ERROR);
        return nullptr;
    }
    return addresses.data();
}

char* nlAddrToString(const NLaddress* address, char* text) {
    if (text == nullptr) return nullptr;
    uint32_t host = (address != nullptr && address->valid) ? ntohl(address->host) : 0;
    uint16_t port = (address != nullptr && address->valid) ? address->port : 0;
    int n = std::snprintf(text, NL_ADDRESS_TEXT_SIZE, "%u.%u.%u.%u", host >> 24, (host >> 16) & 0xFF,
                          (host >> 8) & 0xFF, host & 0xFF);
    if (port != 0) std::snprintf(text + n, static_cast<size_t>(NL_ADDRESS_TEXT_SIZE - n), ":%u", port);
    return text;
}
