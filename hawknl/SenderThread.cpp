// The library's own sender thread: it sends the bytes that non-blocking
// writes could not hand to the system at once, as the peers make room, and
// lets closed sockets finish sending for a short while. It starts with the
// first such bytes and stops with the last nlShutdown.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "hawknl/SocketTable.h"
#include "hawknl/ThreadLayer.h"

namespace hawknl {
namespace {

using Clock = std::chrono::steady_clock;

struct Sender {
    std::mutex mutex;
    std::vector<SocketRef> pending;  // sockets with unsent bytes
    int wake = -1;                   // eventfd that interrupts the thread's poll
    HThreadID thread = 0;
    uintptr_t generation = 0;        // a thread runs while this is its own
};

Sender& TheSender() {
    static Sender* sender = new Sender;
    return *sender;
}

void Wake(Sender& sender) {
    if (sender.wake >= 0) {
        uint64_t one = 1;
        ssize_t ignored = write(sender.wake, &one, sizeof one);
        (void)ignored;
    }
}

// Sends what the system takes now; called with writeMutex held.
void Flush(SocketEntry& entry) {
    while (!entry.unsent.empty()) {
        ssize_t n = send(entry.fd, entry.unsent.data(), entry.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            entry.unsent.erase(0, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                entry.writeFailed = true;
                entry.unsent.clear();
            }
            return;
        }
    }
}

void* SenderMain(void* generation) {
    Sender& sender = TheSender();
    std::vector<SocketRef> work;
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(sender.mutex);
            if (sender.generation != reinterpret_cast<uintptr_t>(generation)) return nullptr;
            work = sender.pending;
        }
        fds.assign(1, pollfd{sender.wake, POLLIN, 0});
        bool lingering = false;
        for (const SocketRef& entry : work) {
            fds.push_back(pollfd{entry->fd, POLLOUT, 0});
            std::lock_guard<std::mutex> guard(entry->writeMutex);
            lingering = lingering || entry->closing;
        }
        // Closed sockets are looked at now and then for their deadline.
        if (poll(fds.data(), fds.size(), lingering ? 20 : -1) < 0 && errno != EINTR) return nullptr;
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            ssize_t ignored = read(sender.wake, &count, sizeof count);
            (void)ignored;
        }
        for (size_t i = 0; i < work.size(); ++i) {
            SocketEntry& entry = *work[i];
            std::lock_guard<std::mutex> guard(entry.writeMutex);
            if (fds[i + 1].revents != 0) Flush(entry);
            bool expired = entry.closing && Clock::now() >= entry.lingerUntil;
            if (!entry.unsent.empty() && !entry.writeFailed && !expired) continue;
            entry.unsent.clear();
            if (entry.closing) shutdown(entry.fd, SHUT_RDWR);
            std::lock_guard<std::mutex> senderGuard(sender.mutex);
            auto found = std::find(sender.pending.begin(), sender.pending.end(), work[i]);
            if (found != sender.pending.end()) sender.pending.erase(found);
        }
        work.clear();
    }
}

}  // namespace

void QueueForSender(const SocketRef& entry) {
    Sender& sender = TheSender();
    std::lock_guard<std::mutex> guard(sender.mutex);
    if (std::find(sender.pending.begin(), sender.pending.end(), entry) != sender.pending.end()) return;
    sender.pending.push_back(entry);
    if (sender.thread == 0) {
        if (sender.wake < 0) sender.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        sender.thread = htThreadCreate(SenderMain, reinterpret_cast<void*>(sender.generation), true);
    }
    Wake(sender);
}

void FinishClose(const SocketRef& entry) {
    if (entry->blocking) {
        // Nothing waits to be sent; a write blocked on it (holding
        // writeMutex) returns once the connection is shut.
        shutdown(entry->fd, SHUT_RDWR);
        return;
    }
    std::lock_guard<std::mutex> guard(entry->writeMutex);
    if (!entry->unsent.empty() && !entry->writeFailed) {
        entry->closing = true;
        entry->lingerUntil = Clock::now() + std::chrono::milliseconds(kCloseLingerMs);
        shutdown(entry->fd, SHUT_RD);
        Sender& sender = TheSender();
        std::lock_guard<std::mutex> senderGuard(sender.mutex);
        Wake(sender);
    } else {
        shutdown(entry->fd, SHUT_RDWR);
    }
}

void StopSender() {
    Sender& sender = TheSender();
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kCloseLingerMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(sender.mutex);
            if (sender.pending.empty() || Clock::now() >= deadline) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread owns the list until it has ended: only then is what is
    // left taken from it.
    HThreadID thread;
    {
        std::lock_guard<std::mutex> guard(sender.mutex);
        ++sender.generation;
        thread = sender.thread;
        sender.thread = 0;
        Wake(sender);
    }
    if (thread != 0) htThreadJoin(thread, nullptr);
    std::vector<SocketRef> dropped;
    {
        std::lock_guard<std::mutex> guard(sender.mutex);
        // A start of the library meanwhile may have begun a new thread,
        // which owns the list now.
        if (sender.thread == 0) dropped.swap(sender.pending);
    }
    for (const SocketRef& entry : dropped) shutdown(entry->fd, SHUT_RDWR);
}

}  // namespace hawknl
