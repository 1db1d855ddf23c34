#include "hawknl/ReceiveBlocks.h"

#include <algorithm>

#include "hawknl/NetLibrary.h"

namespace hawknl {

static_assert(kReceiveBlockBytes == kReceiveBytes + NL_MAX_PACKET_LENGTH);

namespace {

// Plain storage, usable until the thread's very end: a queue may be emptied
// by a thread's last destructors, after its own blocks were freed. The
// blocks kept lie in blocks[0, count), the last given back on top.
struct KeptBlocks {
    char* blocks[kMostKeptReceiveBlocks];
    size_t count;
    size_t leastSinceCheck;   // the fewest kept since the last check: never taken since
    size_t uses;              // takes and gives back since the last check
    bool ended;
};
thread_local KeptBlocks t_kept;

// Frees the blocks a thread kept when it ends; from then on blocks given
// back are freed at once.
struct FreeKeptBlocks {
    ~FreeKeptBlocks() {
        for (size_t i = 0; i < t_kept.count; ++i) delete[] t_kept.blocks[i];
        t_kept.count = 0;
        t_kept.ended = true;
    }
};
thread_local FreeKeptBlocks t_freeKept;

// Counts a take or give back; every kReceiveBlockUsesBetweenChecks, frees
// the blocks beyond the always kept that no take needed since the last
// check (the bottom ones, given back longest ago).
void Used() {
    KeptBlocks& kept = t_kept;
    kept.leastSinceCheck = std::min(kept.leastSinceCheck, kept.count);
    if (++kept.uses < kReceiveBlockUsesBetweenChecks) return;
    size_t idle = std::min(kept.leastSinceCheck, kept.count > kKeptReceiveBlocks ? kept.count - kKeptReceiveBlocks : 0);
    for (size_t i = 0; i < idle; ++i) delete[] kept.blocks[i];
    std::copy(kept.blocks + idle, kept.blocks + kept.count, kept.blocks);
    kept.count -= idle;
    kept.leastSinceCheck = kept.count;
    kept.uses = 0;
}

}  // namespace

std::unique_ptr<char[]> TakeReceiveBlock() {
    KeptBlocks& kept = t_kept;
    std::unique_ptr<char[]> block(kept.count > 0 ? kept.blocks[--kept.count] : new char[kReceiveBlockBytes]);
    Used();
    return block;
}

void GiveBackReceiveBlock(std::unique_ptr<char[]> block) {
    KeptBlocks& kept = t_kept;
    if (!block || kept.ended || kept.count == kMostKeptReceiveBlocks) return;
    (void)&t_freeKept;  // its end frees what is kept
    kept.blocks[kept.count++] = block.release();
    Used();
}

size_t KeptReceiveBlocks() { return t_kept.count; }

}  // namespace hawknl
