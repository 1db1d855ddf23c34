// The blocks packet sockets read into: an emptied queue hands its block on
// to the next read, and a thread keeps what its reads need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hawknl/FrameSplitter.h"
#include "hawknl/NlFrame.h"
#include "hawknl/ReceiveBlocks.h"

namespace {

using hawknl::FrameQueue;
using hawknl::kReceiveBlockBytes;

// A read of one message into the queue, as a socket's read does.
void ReadInto(FrameQueue& queue, hawknl::FrameState& state, const std::string& frame) {
    char* space = queue.ReceiveSpace(kReceiveBlockBytes);
    std::memcpy(space, frame.data(), frame.size());
    queue.Received(frame.size());
    ASSERT_TRUE(hawknl::SplitFrames(state, reinterpret_cast<const uint8_t*>(space), frame.size(), queue));
}

TEST(ReceiveBlocks, AnEmptiedQueueHandsItsBlockToTheNextRead) {
    std::thread([] {
        FrameQueue first, second;
        hawknl::FrameState state;
        ReadInto(first, state, NlFrame("one"));
        ReadInto(second, state, NlFrame("two"));  // first still holds its message
        const char* blocks[] = {first.front().data() - 4, second.front().data() - 4};
        EXPECT_NE(blocks[0], blocks[1]);
        first.pop_front();
        second.pop_front();
        FrameQueue third;
        ReadInto(third, state, NlFrame("three"));
        EXPECT_EQ(third.front(), "three");
        const char* reused = third.front().data() - 4;
        EXPECT_TRUE(reused == blocks[0] || reused == blocks[1]);
    }).join();
}

// A thread keeps the blocks a busy pass over many sockets had out at once
// (so the next pass allocates none), lets those that stay unused go down to
// the few always kept, never keeps more than its most, and frees what it
// kept when it ends (the leak check of the sanitizer builds finds any that
// are not freed).
TEST(ReceiveBlocks, AThreadKeepsWhatABusyPassUsedAndLetsIdleOnesGo) {
    std::thread([] {
        auto takeAndGiveBack = [](size_t n) {
            std::vector<std::unique_ptr<char[]>> blocks;
            std::vector<const char*> taken;
            for (size_t i = 0; i < n; ++i) {
                blocks.push_back(hawknl::TakeReceiveBlock());
                taken.push_back(blocks.back().get());
            }
            for (auto& block : blocks) hawknl::GiveBackReceiveBlock(std::move(block));
            std::sort(taken.begin(), taken.end());
            return taken;
        };
        constexpr size_t kBusy = 50;
        std::vector<const char*> first = takeAndGiveBack(kBusy);
        EXPECT_EQ(hawknl::KeptReceiveBlocks(), kBusy);
        EXPECT_EQ(takeAndGiveBack(kBusy), first);  // the same blocks again
        for (size_t i = 0; i < 2 * hawknl::kReceiveBlockUsesBetweenChecks; ++i) takeAndGiveBack(1);
        EXPECT_EQ(hawknl::KeptReceiveBlocks(), hawknl::kKeptReceiveBlocks);
        takeAndGiveBack(hawknl::kMostKeptReceiveBlocks + 2);
        EXPECT_EQ(hawknl::KeptReceiveBlocks(), hawknl::kMostKeptReceiveBlocks);
    }).join();
}

}  // namespace
