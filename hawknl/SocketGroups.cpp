// Socket groups of the networking library and their polling.
#include "hawknl/SocketGroups.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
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

struct Groups {
    std::mutex mutex;
    int32_t next = kFirstGroup;
    std::map<int32_t, std::vector<int32_t>> members;
};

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
    auto it = groups.members.find(group);
    if (it == groups.members.end()) {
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
    groups.members.clear();
}

}  // namespace hawknl

int32_t nlGroupCreate() {
    if (!hawknl::Started()) return NL_INVALID;
    hawknl::Groups& groups = hawknl::TheGroups();
    std::lock_guard<std::mutex> guard(groups.mutex);
    int32_t group = groups.next++;
    groups.members[group];
    return group;
}

bool nlGroupAddSocket(int32_t group, int32_t socket) {
    return hawknl::ChangeGroup(group, [socket](std::vector<int32_t>& members) {
        if (std::find(members.begin(), members.end(), socket) == members.end()) members.push_back(socket);
    });
}

bool nlGroupDeleteSocket(int32_t group, int32_t socket) {
    return hawknl::ChangeGroup(group, [socket](std::vector<int32_t>& members) { std::erase(members, socket); });
}

bool nlGroupDestroy(int32_t group) {
    hawknl::Groups& groups = hawknl::TheGroups();
    std::lock_guard<std::mutex> guard(groups.mutex);
    if (groups.members.erase(group) == 0) {
        SetError(NL_INVALID_GROUP);
        return false;
    }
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
    struct Release {
        ~Release() { entries.clear(); }
    } release;
    {
        hawknl::Groups& groups = hawknl::TheGroups();
        std::lock_guard<std::mutex> guard(groups.mutex);
        auto it = groups.members.find(group);
        if (it == groups.members.end()) {
            SetError(NL_INVALID_GROUP);
            return -1;
        }
        handles = it->second;
    }
    hawknl::AcquireAll(handles, members, entries);
    fds.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) fds[i] = pollfd{entries[i]->fd, POLLIN, 0};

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
        if (!fds.empty() || waitMs != 0) {
            if (poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) {
                SetError(NL_SYSTEM_ERROR);
                return -1;
            }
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
