// The networking library's thread layer: threads and error-checking
// mutexes. The system starts threads and takes locks only through it.
#pragma once

#include <cstdint>

// A started thread; 0 when the start failed.
using HThreadID = uintptr_t;
using HThreadFunction = void* (*)(void*);

// A mutex handle; null when none.
struct HTmutexRecord;
using HTmutex = HTmutexRecord*;

// Starts func(data) on a new thread. A thread that is not joinable is
// detached and frees its resources when it ends.
HThreadID htThreadCreate(HThreadFunction func, void* data, bool joinable);
// Waits for a joinable thread; its result goes to *result when not null.
// 0 on success, else an error number.
int htThreadJoin(HThreadID thread, void** result);

// Creates an error-checking mutex in *mutex: locking it twice from one
// thread and unlocking it from a thread that does not hold it are refused
// with an error instead of hanging or corrupting it. 0 on success.
int htMutexInit(HTmutex* mutex);
// 0 on success; EDEADLK when this thread holds it already; EINVAL for none.
int htMutexLock(HTmutex* mutex);
// 0 on success; EPERM when this thread does not hold it; EINVAL for none.
int htMutexUnlock(HTmutex* mutex);
// Destroys the mutex and sets *mutex to null; a null handle is left alone
// (0). A mutex that is still held is not destroyed (EBUSY).
int htMutexDestroy(HTmutex* mutex);
