/*
 * Checks the upper-memory page allocator against fixed expectations and against a simple model.
 * The bank is a table of 1024-byte pages, and UpperMalloc hands out the lowest run of free pages
 * that fits. Four runs are reserved at start-up, and UpperFree refuses to release them. Each test
 * starts from a Close followed by an Init, because an Init while the bank is up keeps its state.
 * GetUpperSize reports a run's length in bytes at its head page, 0 for any other page inside the
 * bank, and -1 with a message outside it; the tests capture and match the messages printed on
 * stdout or stderr.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gfx2d/UpperMemory.h"
#include "platform/DeviceCatalogue.h"

namespace {

class UpperMemoryTest : public ::testing::Test {
protected:
    // Close first so that the following Init rebuilds the table from scratch; if the captured
    // start-up log lacks the mapping line, the fatal assertion ends SetUp and the test body does
    // not run.
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        CloseUpperMemory();
        InitUpperMemory();
        std::string log = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(log.find("Got /dev/mem at "), std::string::npos) << log;
        base = GetUpperBase();
        ASSERT_NE(base, nullptr);
    }
    // The page number is widened to pointer width before it is multiplied by the page size and
    // added to the base.
    uint8_t* Page(int32_t page) { return base + static_cast<uintptr_t>(page) * kUpperPageSize; }

    uint8_t* base = nullptr;
};

TEST_F(UpperMemoryTest, PagesAreHandedOutFirstFit) {
    // One byte still takes a whole page: a gets page 0, b gets page 1, and 1025 bytes take pages 2
    // and 3, so the next single page is page 4.
    void* a = UpperMalloc(1);
    EXPECT_EQ(a, Page(0));
    EXPECT_EQ(UpperVirtToPhys(a), 0x2000000u);
    void* b = UpperMalloc(1024);
    EXPECT_EQ(b, Page(1));
    void* c = UpperMalloc(1025);
    EXPECT_EQ(c, Page(2));
    EXPECT_EQ(GetUpperSize(c), 2048);
    // Only the head page reports the size; the block's second page reads 0.
    EXPECT_EQ(GetUpperSize(static_cast<uint8_t*>(c) + 1024), 0);
    EXPECT_EQ(UpperMalloc(1), Page(4));
    // Freeing b reopens page 1, which first fit hands out again to the next request of at most
    // 1024 bytes.
    UpperFree(b);
    EXPECT_EQ(UpperMalloc(1000), Page(1));
}

TEST_F(UpperMemoryTest, FrameBuffersAndFixedRunsAreReserved) {
    // The heads of the two 150-page runs translate to these physical addresses.
    EXPECT_EQ(UpperVirtToPhys(Page(17412)), 0x3101000u);
    EXPECT_EQ(UpperVirtToPhys(Page(19972)), 0x3381000u);
    EXPECT_EQ(GetUpperSize(Page(16384)), 512 * 1024);
    EXPECT_EQ(GetUpperSize(Page(17412)), 150 * 1024);
    EXPECT_EQ(GetUpperSize(Page(19972)), 150 * 1024);
    EXPECT_EQ(GetUpperSize(Page(22528)), 32 * 1024);

    // Nothing frees a fixed run.
    for (int32_t head : {16384, 17412, 19972, 22528}) {
        ::testing::internal::CaptureStderr();
        // Each head is rejected with the not-UpperMalloced message, and its run keeps its size
        // afterwards.
        UpperFree(Page(head));
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("UpperFree of not UpperMalloced mem: "), std::string::npos) << head;
        EXPECT_GT(GetUpperSize(Page(head)), 0) << head;
    }
    // So the gaps after start-up are as they were: 16 MB at page 0, then 516
    // pages before the first frame buffer.
    EXPECT_EQ(UpperMalloc(16384 * 1024), Page(0));
    // The 512-page run ends at page 16895, which leaves pages 16896 to 17411 (516 pages) before
    // the run at 17412. 517 pages do not fit there, so first fit skips to page 17562, just past
    // the 150-page run.
    EXPECT_EQ(UpperMalloc(517 * 1024), Page(17562));
    // 516 pages fill that small gap exactly.
    EXPECT_EQ(UpperMalloc(516 * 1024), Page(16896));
}

TEST_F(UpperMemoryTest, PagesInUseCountTheFixedRunsAndEveryBlock) {
    // Start-up reserves 844 pages in the four fixed runs, and they count as in use.
    const int32_t fixed = 512 + 150 + 150 + 32;
    EXPECT_EQ(UpperPagesInUse(), fixed);
    void* a = UpperMalloc(3000);
    void* b = UpperMalloc(1);
    // 3000 bytes round up to 3 pages and 1 byte to 1 page.
    EXPECT_EQ(UpperPagesInUse(), fixed + 3 + 1);
    UpperFree(a);
    EXPECT_EQ(UpperPagesInUse(), fixed + 1);
    UpperFree(b);
    EXPECT_EQ(UpperPagesInUse(), fixed);
}

TEST_F(UpperMemoryTest, RequestsThatCannotFit) {
    // 0 asks for 4 Mi pages; 16385 pages exceed every gap although more than
    // 16 MB are free in total.
    for (uint32_t size : {0u, 16385u * 1024u, 0xFFFFFFFFu}) {
        ::testing::internal::CaptureStdout();
        // Each failure returns null and prints the message to stdout with no trailing newline,
        // which the exact string match requires.
        EXPECT_EQ(UpperMalloc(size), nullptr) << size;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "UpperMalloc out of mem!") << size;
    }
    // Taking pages 0 to 16383 leaves the gaps that start at 16896, 17562, 20122 and 22560.
    ASSERT_EQ(UpperMalloc(16384 * 1024), Page(0));
    // With the first gap taken, the longest one is the last (10208 pages, up
    // to page 32767): one page more would run past the end of the table.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(UpperMalloc(10209 * 1024), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "UpperMalloc out of mem!");
    EXPECT_EQ(UpperMalloc(10208 * 1024), Page(22560));
}

TEST_F(UpperMemoryTest, FreeMisuse) {
    uint8_t* block = static_cast<uint8_t*>(UpperMalloc(2048));
    ASSERT_EQ(block, Page(0));

    // A pointer into the second page frees nothing.
    ::testing::internal::CaptureStderr();
    // Only the head page identifies a block, so a pointer into a later page is ignored without a
    // message and the block stays allocated.
    UpperFree(block + 1024);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GetUpperSize(block), 2048);

    // A pointer into the head page frees the run, with a message when it is
    // not the block's start.
    ::testing::internal::CaptureStderr();
    // An offset inside the head page still frees the whole 2048-byte run, but the mismatch is
    // reported on stderr.
    UpperFree(block + 10);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("delete error: "), std::string::npos);
    EXPECT_EQ(GetUpperSize(block), 0);

    // A second free of the same block changes nothing and says nothing.
    uint8_t* again = static_cast<uint8_t*>(UpperMalloc(10));
    // First fit gives the re-allocation the same head page.
    ASSERT_EQ(again, block);
    UpperFree(again);
    ::testing::internal::CaptureStderr();
    // The second free finds the head page already free and does nothing.
    UpperFree(again);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GetUpperSize(again), 0);
}

TEST_F(UpperMemoryTest, PointersOutsideTheBank) {
    int local = 0;
    // Each pointer lies outside [base, base + kUpperMemoryBytes): null, one byte before the bank,
    // one byte past its end, and a stack variable.
    std::vector<const void*> outside = {nullptr, base - 1, base + platform::kUpperMemoryBytes, &local};
    for (const void* p : outside) {
        ::testing::internal::CaptureStderr();
        // Outside the bank both calls print their messages, and GetUpperSize returns -1 instead of
        // a size.
        EXPECT_EQ(GetUpperSize(p), -1);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("GetUpperSize of not UpperMalloced mem: "),
                  std::string::npos);
        ::testing::internal::CaptureStderr();
        UpperFree(const_cast<void*>(p));
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("UpperFree of not UpperMalloced mem: "),
                  std::string::npos);
    }
    // The last byte of the bank is inside (page 32767, a free page).
    EXPECT_EQ(GetUpperSize(base + platform::kUpperMemoryBytes - 1), 0);
}

TEST_F(UpperMemoryTest, ZeroedBlocksAndReinitialisation) {
    uint8_t* p = static_cast<uint8_t*>(UpperMalloc(3000));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 3000; ++i) p[i] = 0xAB;
    UpperFree(p);
    uint8_t* z = static_cast<uint8_t*>(UpperMallocZeroed(3000));
    // The freed pages are again the lowest free run, so the zeroed block reuses them and must
    // clear the 0xAB bytes left there.
    ASSERT_EQ(z, p);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(z[i], 0) << i;

    // Init while up does nothing; after a close it starts over.
    InitUpperMemory();
    // The Init while up kept the block: 3000 bytes occupy 3 pages, which is 3072 bytes.
    EXPECT_EQ(GetUpperSize(z), 3072);
    CloseUpperMemory();
    EXPECT_EQ(GetUpperBase(), nullptr);
    ::testing::internal::CaptureStdout();
    // With the bank closed, every request fails with the same message as an out-of-memory request.
    EXPECT_EQ(UpperMalloc(1), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "UpperMalloc out of mem!");
    ::testing::internal::CaptureStdout();
    // Re-initialising drops every earlier block and restores the fixed runs; its start-up log is
    // captured only to keep it off the output.
    InitUpperMemory();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetUpperSize(z), 0);
    EXPECT_EQ(GetUpperSize(Page(17412)), 150 * 1024);
}

// A plain model: a used flag per page and the length of every live run.
class PageModel {
public:
    // The model starts with the same four fixed runs taken, so its gaps match the allocator's
    // after start-up.
    PageModel() : used(kUpperPageCount, false) {
        for (auto [head, pages] : {std::pair{16384, 512}, {17412, 150}, {19972, 150}, {22528, 32}}) Take(head, pages);
    }
    // Lowest start of pages free pages in a row, or -1.
    int64_t Allocate(uint64_t size) {
        // A size of zero fails here, matching the real allocator's out-of-memory result for size
        // 0.
        if (size == 0) return -1;
        // The 64-bit sum keeps 0xFFFFFFFF + 1023 from wrapping. That request rounds to 4194304
        // pages, more than the table holds, so it fails.
        const int64_t pages = static_cast<int64_t>((size + 1023) / 1024);
        int64_t run = 0;
        for (int64_t page = 0; page < kUpperPageCount; ++page) {
            // run counts the free pages that end at page, and a used page resets it to 0. Example:
            // for 2 pages with pages 0 and 1 free, run reaches 2 at page 1, giving the start 1 - 2
            // + 1 = 0.
            run = used[page] ? 0 : run + 1;
            if (run == pages) {
                Take(page - pages + 1, pages);
                return page - pages + 1;
            }
        }
        return -1;
    }
    void Free(int64_t head) {
        auto it = runs.find(head);
        // Only a head recorded in runs frees anything; every other page number is ignored.
        if (it == runs.end()) return;
        for (int64_t p = head; p < head + it->second; ++p) used[p] = false;
        runs.erase(it);
    }
    int64_t SizeOf(int64_t page) const {
        auto it = runs.find(page);
        // This matches GetUpperSize for a page inside the bank: the byte length at a head, 0
        // anywhere else.
        return it == runs.end() ? 0 : it->second * 1024;
    }
    const std::map<int64_t, int64_t>& Runs() const { return runs; }

private:
    void Take(int64_t head, int64_t pages) {
        for (int64_t p = head; p < head + pages; ++p) used[p] = true;
        runs[head] = pages;
    }
    std::vector<bool> used;
    std::map<int64_t, int64_t> runs;
};

TEST_F(UpperMemoryTest, MatchesAPlainModel) {
    PageModel model;
    std::vector<int64_t> live;
    // A fixed seed makes the 4000-step sequence the same on every run.
    std::mt19937 random(12345);
    ::testing::internal::CaptureStdout();
    // Stdout is captured for the whole loop so the out-of-memory messages from failing requests
    // stay off the output.
    for (int step = 0; step < 4000; ++step) {
        const uint32_t kind = random() % 10;
        // About six steps in ten allocate, and a step always allocates while nothing is live.
        if (kind < 6 || live.empty()) {
            uint32_t size;
            switch (random() % 4) {
                case 0: size = 1 + random() % 1024; break;
                case 1: size = 1 + random() % (64 * 1024); break;
                case 2: size = 1 + random() % (2 * 1024 * 1024); break;
                // Half of this case asks for 0 bytes and the rest for up to 12 MB, enough to
                // exhaust gaps and reach the failure path.
                default: size = random() % 2 == 0 ? 0 : 1 + random() % (12 * 1024 * 1024); break;
            }
            uint8_t* p = static_cast<uint8_t*>(UpperMalloc(size));
            int64_t expected = model.Allocate(size);
            if (expected < 0) {
                // The model and the allocator must agree on failures as well as on start pages.
                ASSERT_EQ(p, nullptr) << "step " << step << " size " << size;
            } else {
                ASSERT_EQ(p, Page(static_cast<int32_t>(expected))) << "step " << step << " size " << size;
                live.push_back(expected);
            }
        } else {
            size_t i = random() % live.size();
            // Frees always pass a head, the only pointers the model knows.
            UpperFree(Page(static_cast<int32_t>(live[i])));
            model.Free(live[i]);
            live.erase(live.begin() + static_cast<ptrdiff_t>(i));
        }
        // Every 97 steps, each run the model holds, the fixed runs included, must report the same
        // byte size from the allocator.
        if (step % 97 == 0) {
            for (auto [head, pages] : model.Runs()) {
                ASSERT_EQ(GetUpperSize(Page(static_cast<int32_t>(head))), pages * 1024) << head;
            }
        }
    }
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
