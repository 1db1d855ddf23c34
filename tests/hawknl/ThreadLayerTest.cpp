/*
 * Exercises the HTmutex and thread calls. A mutex refuses unlocking while not held, relocking by
 * its holder and destroying while held, and a destroyed handle is set to null and then refused.
 * Four joinable threads increment one counter under a shared mutex, and a detached thread sets a
 * flag that the test polls for.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "hawknl/ThreadLayer.h"

namespace {

TEST(ThreadLayer, MutexRefusesMisuse) {
    HTmutex mutex = nullptr;
    ASSERT_EQ(htMutexInit(&mutex), 0);
    ASSERT_NE(mutex, nullptr);
    // The results are errno values rather than -1, so each kind of misuse can be told apart.
    EXPECT_EQ(htMutexUnlock(&mutex), EPERM);   // not held
    EXPECT_EQ(htMutexLock(&mutex), 0);
    EXPECT_EQ(htMutexLock(&mutex), EDEADLK);   // held by this thread already
    EXPECT_EQ(htMutexDestroy(&mutex), EBUSY);  // still held: kept
    EXPECT_NE(mutex, nullptr);
    EXPECT_EQ(htMutexUnlock(&mutex), 0);
    EXPECT_EQ(htMutexDestroy(&mutex), 0);
    EXPECT_EQ(mutex, nullptr);
    // A handle that is gone is refused, and destroying it again does nothing.
    EXPECT_EQ(htMutexLock(&mutex), EINVAL);
    EXPECT_EQ(htMutexUnlock(&mutex), EINVAL);
    EXPECT_EQ(htMutexDestroy(&mutex), 0);
}

struct Shared {
    HTmutex mutex = nullptr;
    long counter = 0;
};

void* Count(void* data) {
    Shared* shared = static_cast<Shared*>(data);
    for (int i = 0; i < 20000; ++i) {
        htMutexLock(&shared->mutex);
        ++shared->counter;
        htMutexUnlock(&shared->mutex);
    }
    return shared;
}

TEST(ThreadLayer, ThreadsShareAMutex) {
    Shared shared;
    ASSERT_EQ(htMutexInit(&shared.mutex), 0);
    HThreadID threads[4];
    for (HThreadID& t : threads) {
        t = htThreadCreate(Count, &shared, true);
        ASSERT_NE(t, 0u);
    }
    for (HThreadID t : threads) {
        void* result = nullptr;
        EXPECT_EQ(htThreadJoin(t, &result), 0);
        EXPECT_EQ(result, &shared);
    }
    // Four threads of 20000 increments each make 80000; an increment lost to unsynchronized access
    // would leave the total lower.
    EXPECT_EQ(shared.counter, 80000);
    EXPECT_EQ(htMutexDestroy(&shared.mutex), 0);
}

void* SetFlag(void* data) {
    Shared* shared = static_cast<Shared*>(data);
    htMutexLock(&shared->mutex);
    shared->counter = 1;
    htMutexUnlock(&shared->mutex);
    return nullptr;
}

TEST(ThreadLayer, DetachedThreadRunsOnItsOwn) {
    Shared shared;
    ASSERT_EQ(htMutexInit(&shared.mutex), 0);
    ASSERT_NE(htThreadCreate(SetFlag, &shared, false), 0u);
    // The test busy-waits under the mutex until SetFlag's write shows; reading the counter without
    // the lock would race with that write.
    for (;;) {
        htMutexLock(&shared.mutex);
        long seen = shared.counter;
        htMutexUnlock(&shared.mutex);
        if (seen) break;
    }
    // The thread may still be leaving; the mutex is only destroyed once free.
    while (htMutexDestroy(&shared.mutex) == EBUSY) {
    }
    // A null start routine creates no thread and returns 0, even for a joinable request.
    EXPECT_EQ(htThreadCreate(nullptr, nullptr, true), 0u);
}

}  // namespace
