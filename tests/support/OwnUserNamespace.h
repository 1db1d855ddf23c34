// A user namespace of the process's own, for tests and benchmarks that make
// networks or PID namespaces of their own without being root. In it the
// process keeps its user and group ids, with the rights to make those
// namespaces; the programs it starts afterwards run in it as that user,
// without those rights. The system makes one only for a process that runs
// one thread, so a test program makes it before its first test starts.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testsupport {
// Named, so that its helpers stay apart from other files' in a unity build.
namespace ownusernamespace {

// Why the user namespace could not be made; "" while that has not failed.
inline std::string g_userNamespaceRefusal;
inline bool g_inOwnUserNamespace = false;

// Writes text to a file of /proc through system calls alone.
inline bool WriteProcFile(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t size = static_cast<ssize_t>(std::strlen(text));
    const bool written = write(fd, text, static_cast<size_t>(size)) == size;
    return close(fd) == 0 && written;
}

// Writes "ID ID 1" (the id mapped to itself) to a uid_map or gid_map.
inline bool MapToItself(const char* path, unsigned id) {
    char digits[16];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + id % 10);
        id /= 10;
    } while (id != 0);
    char map[40];
    int at = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = n - 1; i >= 0; --i) map[at++] = digits[i];
        map[at++] = ' ';
    }
    map[at++] = '1';
    map[at] = '\0';
    return WriteProcFile(path, map);
}

}  // namespace ownusernamespace

// The number of threads the process runs (0 when unknown). System calls
// alone, so that a child forked from a process that runs threads may call
// it.
inline int ThreadCount() {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char status[8192];
    size_t size = 0;
    ssize_t got = 0;
    while (size < sizeof status - 1 && (got = read(fd, status + size, sizeof status - 1 - size)) > 0)
        size += static_cast<size_t>(got);
    close(fd);
    status[size] = '\0';
    static constexpr char kField[] = "\nThreads:";
    const char* at = std::strstr(status, kField);
    if (at == nullptr) return 0;
    at += sizeof kField - 1;
    while (*at == ' ' || *at == '\t') ++at;
    int threads = 0;
    while (*at >= '0' && *at <= '9') threads = threads * 10 + (*at++ - '0');
    return threads;
}

// Takes the calling process out of the namespaces named by the CLONE_NEW*
// flags into new ones: as root at once; as any other user together with a
// user namespace of its own, in which it keeps its user and group ids (and
// may not call setgroups, as the system asks of an ordinary user). That
// needs a process that runs one thread. System calls alone, so that a child
// forked from a process that runs threads may call it. 0, or the errno of
// the step that failed.
inline int UnshareAsAnyUser(int namespaces) {
    if (geteuid() == 0) return unshare(namespaces) == 0 ? 0 : errno;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | namespaces) != 0) return errno;
    if (!ownusernamespace::WriteProcFile("/proc/self/setgroups", "deny") ||
        !ownusernamespace::MapToItself("/proc/self/uid_map", uid) ||
        !ownusernamespace::MapToItself("/proc/self/gid_map", gid))
        return errno != 0 ? errno : EIO;
    return 0;
}

// Why the process could not make a user namespace of its own: the errno
// UnshareAsAnyUser gave, and the threads that run (the system makes one only
// for a process that runs one thread).
inline std::string WhyNoUserNamespace(int error, int threads) {
    std::string why = std::string("a user namespace of the process's own, which it could not make: ") +
                      std::strerror(error);
    if (error == EINVAL && threads > 1) why += " (it runs " + std::to_string(threads) + " threads)";
    return why;
}

// As any user but root: makes the process a user namespace of its own
// (UnshareAsAnyUser), in which it may then make networks. Call it while the
// process runs one thread, before any test starts one; later calls do
// nothing. true when the process is in such a namespace or runs as root;
// otherwise false, and whyNot says why (the system forbids it, or threads
// run already).
inline bool EnterOwnUserNamespace(std::string& whyNot) {
    using namespace ownusernamespace;
    if (geteuid() == 0 || g_inOwnUserNamespace) return true;
    if (g_userNamespaceRefusal.empty()) {
        const int error = UnshareAsAnyUser(0);
        if (error == 0) {
            g_inOwnUserNamespace = true;
            return true;
        }
        g_userNamespaceRefusal = WhyNoUserNamespace(error, ThreadCount());
    }
    whyNot = g_userNamespaceRefusal;
    return false;
}

}  // namespace testsupport
