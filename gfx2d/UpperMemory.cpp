/*
 * Hands out the mapped upper bank in 1 KB pages by first fit over a page table that stores each
 * run's length on its head page. InitUpperMemory maps the bank and seeds the table with the fixed
 * runs. UpperMalloc scans the table run by run. UpperFree and GetUpperSize turn a pointer back
 * into a head page through BankOffset, and UpperPagesInUse sums the run lengths. g_upperBase
 * serves as the up/down flag, and every entry point except UpperVirtToPhys tests it first, so
 * InitUpperMemory must come before any allocation.
 */
#include "gfx2d/UpperMemory.h"

#include <cstdio>
#include <cstring>

#include "platform/DeviceCatalogue.h"
#include "platform/Mmu.h"
#include "platform/PhysicalMemory.h"

namespace {

int32_t g_pageTable[kUpperPageCount];
uint8_t* g_upperBase = nullptr;

struct FixedRun {
    int32_t head;
    int32_t pages;
};

// 512 KB at 0x3000000, the two frame buffers at 0x3101000 and 0x3381000,
// 32 KB at 0x3600000.
constexpr FixedRun kFixedRuns[] = {{16384, 512}, {17412, 150}, {19972, 150}, {22528, 32}};

constexpr int32_t PageOf(uint32_t phys) {
    return static_cast<int32_t>((phys - platform::kUpperMemoryPhys) / kUpperPageSize);
}
// Rounds up to whole pages: 1 byte or 1024 bytes take 1 page, 1025 bytes take 2.
constexpr int32_t kFrameBufferPages = static_cast<int32_t>((platform::kFrameBufferBytes - 1) / kUpperPageSize + 1);
// Ties the frame-buffer entries of kFixedRuns to the platform addresses and sizes, so a changed
// buffer layout stops the build instead of leaving buffer pages allocatable.
static_assert(kFixedRuns[1].head == PageOf(platform::kFrontBufferPhys) && kFixedRuns[1].pages == kFrameBufferPages &&
                  kFixedRuns[2].head == PageOf(platform::kBackBufferPhys) && kFixedRuns[2].pages == kFrameBufferPages,
              "the frame buffers are fixed runs");

bool IsFixedHead(uint32_t page) {
    for (const FixedRun& run : kFixedRuns) {
        if (static_cast<uint32_t>(run.head) == page) return true;
    }
    return false;
}

// Offset of p into the bank, with pointer-sized arithmetic; false when p lies
// outside it (or the allocator is down).
bool BankOffset(const void* p, uint32_t* offset) {
    if (!g_upperBase) return false;
    uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uintptr_t base = reinterpret_cast<uintptr_t>(g_upperBase);
    if (address < base || address - base >= platform::kUpperMemoryBytes) return false;
    *offset = static_cast<uint32_t>(address - base);
    return true;
}

}  // namespace

void InitUpperMemory() {
    if (g_upperBase) return;
    // The failure is only reported; the bank is mapped either way.
    if (!platform::EnsureMmuModule()) std::puts("MMU hack failed");
    g_upperBase = platform::PhysMap(platform::kUpperMemoryPhys, platform::kUpperMemoryBytes);
    std::printf("Got /dev/mem at %p\n", static_cast<void*>(g_upperBase));
    // Wiping the table drops every run left from before a CloseUpperMemory, so only the fixed runs
    // survive a restart.
    std::memset(g_pageTable, 0, sizeof g_pageTable);
    for (const FixedRun& run : kFixedRuns) g_pageTable[run.head] = run.pages;
}

void CloseUpperMemory() {
    if (!g_upperBase) return;
    g_upperBase = nullptr;
}

void* UpperMalloc(uint32_t size) {
    // Rounds up to whole pages. A size of 0 wraps (0 - 1 is 0xFFFFFFFF) to 4194304 pages, above
    // kUpperPageCount, so it fails.
    const uint32_t pages = ((size - 1) >> 10) + 1;
    if (g_upperBase && pages <= static_cast<uint32_t>(kUpperPageCount)) {
        int32_t d = 0;
        while (d < kUpperPageCount) {
            if (g_pageTable[d] != 0) {
                // A head page skips its whole run. Only heads hold non-zero values, so d always
                // lands on a head or a free page.
                d += g_pageTable[d];
                continue;
            }
            // A run must fit wholly inside the table.
            if (static_cast<uint32_t>(d) + pages > static_cast<uint32_t>(kUpperPageCount)) break;
            int32_t end = d + static_cast<int32_t>(pages);
            // Looks for a head among the next pages. For example, from free page 10 with 4 pages
            // wanted, a head at page 12 moves d to 12, and the next turn hops past that run.
            int32_t busy = d + 1;
            while (busy < end && g_pageTable[busy] == 0) ++busy;
            if (busy < end) {
                d = busy;
                continue;
            }
            // Only the head is marked; the run's other pages stay 0, as the table's rule requires.
            g_pageTable[d] = static_cast<int32_t>(pages);
            return g_upperBase + static_cast<uintptr_t>(d) * kUpperPageSize;
        }
    }
    std::fputs("UpperMalloc out of mem!", stdout);
    return nullptr;
}

void* UpperMallocZeroed(uint32_t size) {
    void* p = UpperMalloc(size);
    // Clears size bytes, not the whole rounded-up page span.
    if (p) std::memset(p, 0, size);
    return p;
}

void UpperFree(void* p) {
    uint32_t offset;
    if (!BankOffset(p, &offset)) {
        std::fprintf(stderr, "UpperFree of not UpperMalloced mem: %p\n", p);
        return;
    }
    // A pointer inside a run, not at its start, maps to a page that heads no run.
    const uint32_t page = offset >> 10;
    // The frame buffers and the other fixed runs stay reserved for good.
    if (IsFixedHead(page)) {
        std::fprintf(stderr, "UpperFree of not UpperMalloced mem: %p\n", p);
        return;
    }
    // A pointer that does not start a page is reported, and the entry of its page is still set to
    // 0.
    if (offset % kUpperPageSize != 0) std::fprintf(stderr, "delete error: %p\n", p);
    g_pageTable[page] = 0;
}

int32_t GetUpperSize(const void* p) {
    uint32_t offset;
    if (!BankOffset(p, &offset)) {
        std::fprintf(stderr, "GetUpperSize of not UpperMalloced mem: %p\n", p);
        return -1;
    }
    // The stored run length times 1024. A page that heads no run reads 0, so it gives 0.
    return g_pageTable[offset >> 10] * static_cast<int32_t>(kUpperPageSize);
}

uint32_t UpperVirtToPhys(const void* p) {
    // Plain offset arithmetic: neither the range nor g_upperBase is checked.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(g_upperBase)) +
           platform::kUpperMemoryPhys;
}

uint8_t* GetUpperBase() { return g_upperBase; }

int32_t UpperPagesInUse() {
    if (!g_upperBase) return 0;
    int32_t used = 0;
    for (int32_t page = 0; page < kUpperPageCount;) {
        const int32_t run = g_pageTable[page];
        used += run;
        // Hops over a run by its length and over a free page by 1, so each run is counted once.
        page += run > 0 ? run : 1;
    }
    return used;
}
