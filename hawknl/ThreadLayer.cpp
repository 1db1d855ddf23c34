/*
 * Wraps POSIX threads and mutexes behind integer thread ids and heap-allocated mutex records. Each
 * record pairs an error-checking pthread mutex with an atomic owner. Lock refuses the current
 * holder before calling pthreads, and records the caller once it holds the lock. Unlock refuses
 * any thread but the recorded owner, and clears the owner before releasing. Destroy refuses while
 * an owner is set or a trylock fails. htMutexInit must run first; destroy frees the record and
 * nulls the handle.
 */
#include "hawknl/ThreadLayer.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <new>

// The owner is kept apart from the system mutex, so misuse is refused here
// before the system (or a thread checker watching it) ever sees it.
struct HTmutexRecord {
    pthread_mutex_t mutex;
    std::atomic<pthread_t> owner{0};   // 0 while nobody holds it
};

HThreadID htThreadCreate(HThreadFunction func, void* data, bool joinable) {
    if (!func) return 0;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return 0;
    // The detach state is fixed at creation, so the id of a detached thread cannot be joined.
    pthread_attr_setdetachstate(&attr, joinable ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, func, data);
    pthread_attr_destroy(&attr);
    if (rc != 0) return 0;
    static_assert(sizeof(pthread_t) <= sizeof(HThreadID), "thread ids must fit");
    return static_cast<HThreadID>(thread);
}

int htThreadJoin(HThreadID thread, void** result) {
    // 0 is what htThreadCreate gives for a failed start, so it never reaches pthread_join.
    if (thread == 0) return EINVAL;
    return pthread_join(static_cast<pthread_t>(thread), result);
}

int htMutexInit(HTmutex* mutex) {
    if (!mutex) return EINVAL;
    HTmutexRecord* record = new (std::nothrow) HTmutexRecord;
    if (!record) return ENOMEM;
    pthread_mutexattr_t attr;
    int rc = pthread_mutexattr_init(&attr);
    if (rc == 0) {
        rc = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
        if (rc == 0) rc = pthread_mutex_init(&record->mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    if (rc != 0) {
        delete record;
        return rc;
    }
    *mutex = record;
    return 0;
}

int htMutexLock(HTmutex* mutex) {
    if (!mutex || !*mutex) return EINVAL;
    HTmutexRecord& record = **mutex;
    if (record.owner.load() == pthread_self()) return EDEADLK;
    int rc = pthread_mutex_lock(&record.mutex);
    if (rc == 0) record.owner.store(pthread_self());
    return rc;
}

int htMutexUnlock(HTmutex* mutex) {
    if (!mutex || !*mutex) return EINVAL;
    HTmutexRecord& record = **mutex;
    if (record.owner.load() != pthread_self()) return EPERM;
    // The owner is cleared before the release, so a store by the next holder is never overwritten
    // with 0.
    record.owner.store(0);
    return pthread_mutex_unlock(&record.mutex);
}

int htMutexDestroy(HTmutex* mutex) {
    if (!mutex || !*mutex) return 0;
    // A mutex that is held cannot be destroyed; find out without blocking.
    if ((*mutex)->owner.load() != 0) return EBUSY;
    int rc = pthread_mutex_trylock(&(*mutex)->mutex);
    if (rc != 0) return EBUSY;
    pthread_mutex_unlock(&(*mutex)->mutex);
    rc = pthread_mutex_destroy(&(*mutex)->mutex);
    if (rc != 0) return rc;
    delete *mutex;
    *mutex = nullptr;
    return 0;
}
