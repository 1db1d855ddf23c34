#include "hawknl/ReceiveBlocks.h"

#include "hawknl/NetLibrary.h"

namespace hawknl {

static_assert(kReceiveBlockBytes == kReceiveBytes + NL_MAX_PACKET_LENGTH);

namespace {

// Plain storage, usable until the thread's very end: a queue may be emptied
// by a thread's last destructors, after its own blocks were freed.
struct KeptBlocks {
    char* blocks[kKeptReceiveBlocks];
    size_t count;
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

}  // namespace

std::unique_ptr<char[]> TakeReceiveBlock() {
    if (t_kept.count == 0) return std::unique_ptr<char[]>(new char[kReceiveBlockBytes]);
    return std::unique_ptr<char[]>(t_kept.blocks[--t_kept.count]);
}

void GiveBackReceiveBlock(std::unique_ptr<char[]> block) {
    if (!block || t_kept.ended || t_kept.count == kKeptReceiveBlocks) return;
    (void)&t_freeKept;  // its end frees what is kept
    t_kept.blocks[t_kept.count++] = block.release();
}

}  // namespace hawknl
