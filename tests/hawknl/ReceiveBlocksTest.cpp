// The blocks packet sockets read into: an emptied queue hands its block on
// to the next read, and a thread keeps only a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// Blocks given back beyond the few kept are freed at once, and those kept
// are freed when the thread ends (the leak check of the sanitizer builds
// finds any that are not).
TEST(ReceiveBlocks, AThreadKeepsAFewAndFreesThemWhenItEnds) {
    std::thread([] {
        std::vector<char*> given;
        std::vector<std::unique_ptr<char[]>> blocks;
        for (size_t i = 0; i < hawknl::kKeptReceiveBlocks + 2; ++i) blocks.push_back(hawknl::TakeReceiveBlock());
        for (auto& block : blocks) {
            given.push_back(block.get());
            hawknl::GiveBackReceiveBlock(std::move(block));
        }
        std::vector<std::unique_ptr<char[]>> again;
        for (size_t i = 0; i < hawknl::kKeptReceiveBlocks; ++i) {
            again.push_back(hawknl::TakeReceiveBlock());
            EXPECT_NE(std::find(given.begin(), given.begin() + hawknl::kKeptReceiveBlocks, again.back().get()),
                      given.begin() + hawknl::kKeptReceiveBlocks);
        }
        for (auto& block : again) hawknl::GiveBackReceiveBlock(std::move(block));
    }).join();
}

}  // namespace
