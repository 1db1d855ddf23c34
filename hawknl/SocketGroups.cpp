// Socket groups of the networking library and their polling.
#include "hawknl/SocketGroups.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

using hawknl::SetError;

namespace hawknl {
namespace {

// Group numbers start far from socket numbers, so one is never taken for
// the other.
constexpr int32_t kFirstGroup = 1 << 20;

// The system's watch of a group's descriptors (epoll), closed with its last
// holder.
struct WatchFd {
    explicit WatchFd(int fd) : fd(fd) {}
    ~WatchFd() {
        if (fd >= 0) close(fd);
    }
    WatchFd(const WatchFd&) = delete;
    WatchFd& operator=(const WatchFd&) = delete;
    const int fd;
};

// A group: its sockets, in the order they were added, and the watch of
// their descriptors (none when the system gave none: then every poll looks
// at each descriptor). The watch tells a socket by its number; a descriptor
// left in it by a socket deleted or closed meanwhile is not reported, as
// only members count. A poll holds the watch it waits on, so a group
// destroyed meanwhile closes it only after that wait.
struct Group {
    std::vector<int32_t> members;
    std::shared_ptr<WatchFd> watch;
};

struct Groups {
    std::mutex mutex;
    int32_t next = kFirstGroup;
    std::map<int32_t, Group> groups;
};

// What a watch's event carries: the socket's number and its descriptor.
uint64_t EventData(int32_t socket, int fd) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(fd)) << 32) | static_cast<uint32_t>(socket);
}

// Adds or drops a socket's descriptor in a group's watch (a socket that is
// not open is left out).
void Watch(const Group& group, int32_t socket, bool add) {
    if (!group.watch) return;
    std::vector<int32_t> one{socket}, members;
    std::vector<SocketRef> entries;
    int32_t error = nlGetError();
    AcquireAll(one, members, entries);
    SetError(error);
    if (entries.empty()) return;
    int fd = entries[0]->fd;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = EventData(socket, fd);
    int watch = group.watch->fd;
    if (!add) {
        epoll_ctl(watch, EPOLL_CTL_DEL, fd, &event);
    } else if (epoll_ctl(watch, EPOLL_CTL_ADD, fd, &event) != 0 && errno == EEXIST) {
        epoll_ctl(watch, EPOLL_CTL_MOD, fd, &event);
    }
}

Groups& TheGroups() {
    static Groups* groups = new Groups;
    return *groups;
}

bool Started() {
    if (ReferenceCount() > 0) return true;
    SetError(NL_NO_NETWORK);
    return false;
}

// Whether a socket is ready to read, given what the system's poll said of
// its descriptor. A packet socket takes in what has arrived, so that only a
// whole message counts.
bool ReadyToRead(SocketEntry& entry, short events) {
    if (entry.type != NL_RELIABLE_PACKETS || entry.listening) return events != 0;
    std::lock_guard<std::mutex> guard(entry.readMutex);
    if (entry.frames.empty() && entry.endError == 0 && events != 0) FillFrames(entry, false);
    return !entry.frames.empty() || entry.endError != 0;
}

// Changes a group's members under the lock; false (error set) for no group.
template <typename Change>
bool ChangeGroup(int32_t group, Change change) {
    if (!Started()) return false;
    Groups& groups = TheGroups();
    std::lock_guard<std::mutex> guard(groups.mutex);
    auto it = groups.groups.find(group);
    if (it == groups.groups.end()) {
        SetError(NL_INVALID_GROUP);
        return false;
    }
    change(it->second);
    return true;
}

}  // namespace

void ForgetAllGroups() {
    Groups& groups = TheGroups();
    std::lock_guard<std::mutex> guard(groups.mutex);
    groups.groups.clear();
}

}  // namespace hawknl

int32_t nlGroupCreate() {
    if (!hawknl::Started()) return NL_INVALID;
    hawknl::Groups& groups = hawknl::TheGroups();
    std::lock_guard<std::mutex> guard(groups.mutex);
    int32_t group = groups.next++;
    hawknl::Group& created = groups.groups[group];
    int watch = epoll_create1(EPOLL_CLOEXEC);
    if (watch >= 0) created.watch = std::make_shared<hawknl::WatchFd>(watch);
    return group;
}

bool nlGroupAddSocket(int32_t group, int32_t socket) {
    return hawknl::ChangeGroup(group, [socket](hawknl::Group& g) {
        if (std::find(g.members.begin(), g.members.end(), socket) != g.members.end()) return;
        g.members.push_back(socket);
        hawknl::Watch(g, socket, true);
    });
}

bool nlGroupDeleteSocket(int32_t group, int32_t socket) {
    return hawknl::ChangeGroup(group, [socket](hawknl::Group& g) {
        if (std::erase(g.members, socket) > 0) hawknl::Watch(g, socket, false);
    });
}

bool nlGroupDestroy(int32_t group) {
    hawknl::Groups& groups = hawknl::TheGroups();
    std::lock_guard<std::mutex> guard(groups.mutex);
    auto it = groups.groups.find(group);
    if (it == groups.groups.end()) {
        SetError(NL_INVALID_GROUP);
        return false;
    }
    groups.groups.erase(it);
    return true;
}

int32_t nlPollGroup(int32_t group, int32_t name, int32_t* sockets, int32_t number, int32_t timeout) {
    if (!hawknl::Started()) return -1;
    if (name != NL_READ_STATUS) {
        SetError(NL_INVALID_ENUM);
        return -1;
    }
    if (sockets == nullptr || number < 0) {
        SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    // Kept from call to call: a poll every pass allocates nothing. The
    // entries are let go on the way out, so that closed sockets end.
    thread_local std::vector<int32_t> handles, members;
    thread_local std::vector<hawknl::SocketRef> entries;
    thread_local std::vector<pollfd> fds;
    thread_local std::vector<epoll_event> events;
    struct Release {
        ~Release() { entries.clear(); }
    } release;
    std::shared_ptr<hawknl::WatchFd> watch;
    {
        hawknl::Groups& groups = hawknl::TheGroups();
        std::lock_guard<std::mutex> guard(groups.mutex);
        auto it = groups.groups.find(group);
        if (it == groups.groups.end()) {
            SetError(NL_INVALID_GROUP);
            return -1;
        }
        handles = it->second.members;
        watch = it->second.watch;
    }
    hawknl::AcquireAll(handles, members, entries);
    // Without a watch every descriptor is looked at; with one, the system
    // names the descriptors with something to read.
    fds.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) fds[i] = pollfd{entries[i]->fd, POLLIN, 0};
    events.resize(entries.size() + 1);
    auto look = [&](int waitMs) {
        if (!watch) return fds.empty() && waitMs == 0 ? 0 : poll(fds.data(), fds.size(), waitMs);
        int n = epoll_wait(watch->fd, events.data(), static_cast<int>(events.size()), waitMs);
        for (int e = 0; e < n; ++e) {
            int32_t socket = static_cast<int32_t>(events[e].data.u64 & 0xFFFFFFFFu);
            auto at = std::find(members.begin(), members.end(), socket);
            if (at != members.end()) {
                fds[static_cast<size_t>(at - members.begin())].revents = static_cast<short>(events[e].events | POLLIN);
            } else {
                // The descriptor of a socket no longer in the group (closed
                // before it was deleted, still open for a last send): out of
                // the watch, unless a member has that descriptor now.
                int fd = static_cast<int>(events[e].data.u64 >> 32);
                if (std::none_of(entries.begin(), entries.end(),
                                 [fd](const hawknl::SocketRef& entry) { return entry->fd == fd; })) {
                    epoll_ctl(watch->fd, EPOLL_CTL_DEL, fd, nullptr);
                }
            }
        }
        return n;
    };

    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout > 0 ? timeout : 0);
    // The first look waits only when no whole message is buffered already
    // (then the system's look is the wait itself).
    int waitMs = 0;
    if (std::none_of(entries.begin(), entries.end(),
                     [](const hawknl::SocketRef& entry) { return hawknl::ReadyToRead(*entry, 0); })) {
        waitMs = timeout < 0 ? -1 : timeout;
    }
    for (;;) {
        if (look(waitMs) < 0 && errno != EINTR) {
            SetError(NL_SYSTEM_ERROR);
            return -1;
        }
        int32_t ready = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (hawknl::ReadyToRead(*entries[i], fds[i].revents) && ready < number) sockets[ready++] = members[i];
            fds[i].revents = 0;
        }
        if (ready > 0 || timeout == 0) return ready;
        if (timeout < 0) {
            waitMs = -1;
            continue;
        }
        // Rounded up: a wait of 1 ms that has used a few microseconds on
        // its first look still waits.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return 0;
        waitMs = static_cast<int>(left);
    }
}
