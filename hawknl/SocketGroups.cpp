// Socket groups of the networking library and their polling.
#include "hawknl/SocketGroups.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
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

// A descriptor of a group's own (its watch, its wake), closed with its last
// holder.
struct OwnFd {
    explicit OwnFd(int fd) : fd(fd) {}
    ~OwnFd() {
        if (fd >= 0) close(fd);
    }
    OwnFd(const OwnFd&) = delete;
    OwnFd& operator=(const OwnFd&) = delete;
    const int fd;
};

// A group: its sockets, in the order they were added, the watch of their
// descriptors (epoll; none when the system gave none: then every poll looks
// at each descriptor) and its wake (an eventfd, in the watch when there is
// one). The watch tells a socket by its number; a descriptor left in it by
// a socket deleted or closed meanwhile is not reported, as only members
// count. A poll holds the descriptors it waits on, so a group destroyed
// meanwhile closes them only after that wait.
struct Group {
    std::vector<int32_t> members;
    std::shared_ptr<OwnFd> watch;
    std::shared_ptr<OwnFd> wake;
};

// What the wake's event carries in the watch: no socket's (those carry a
// descriptor, never -1, in the upper half).
constexpr uint64_t kWakeEvent = ~uint64_t{0};

// Takes back the wakes given so far: the next wait waits again.
void Drain(const OwnFd& wake) {
    uint64_t wakes;
    while (read(wake.fd, &wakes, sizeof wakes) < 0 && errno == EINTR) {
    }
}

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
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        hawknl::SetError(NL_SYSTEM_ERROR);
        return NL_INVALID;
    }
    int32_t group = groups.next++;
    hawknl::Group& created = groups.groups[group];
    created.wake = std::make_shared<hawknl::OwnFd>(wake);
    int watch = epoll_create1(EPOLL_CLOEXEC);
    if (watch >= 0) {
        created.watch = std::make_shared<hawknl::OwnFd>(watch);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = hawknl::kWakeEvent;
        if (epoll_ctl(watch, EPOLL_CTL_ADD, wake, &event) != 0) created.watch.reset();
    }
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

bool nlGroupWake(int32_t group) {
    std::shared_ptr<hawknl::OwnFd> wake;
    if (!hawknl::ChangeGroup(group, [&wake](hawknl::Group& g) { wake = g.wake; })) return false;
    uint64_t one = 1;
    while (write(wake->fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    return true;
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
    std::shared_ptr<hawknl::OwnFd> watch, wake;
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
        wake = it->second.wake;
    }
    hawknl::AcquireAll(handles, members, entries);
    // Without a watch every descriptor is looked at, the wake's last; with
    // one, the system names the descriptors with something to read.
    fds.resize(entries.size() + 1);
    for (size_t i = 0; i < entries.size(); ++i) fds[i] = pollfd{entries[i]->fd, POLLIN, 0};
    fds[entries.size()] = pollfd{wake->fd, POLLIN, 0};
    events.resize(entries.size() + 2);
    bool woken = false;
    auto look = [&](int waitMs) {
        if (!watch) {
            int n = poll(fds.data(), fds.size(), waitMs);
            woken = n > 0 && fds[entries.size()].revents != 0;
            return n;
        }
        int n = epoll_wait(watch->fd, events.data(), static_cast<int>(events.size()), waitMs);
        for (int e = 0; e < n; ++e) {
            if (events[e].data.u64 == hawknl::kWakeEvent) {
                woken = true;
                continue;
            }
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
        if (woken) hawknl::Drain(*wake);
        if (ready > 0 || timeout == 0 || woken) return ready;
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
