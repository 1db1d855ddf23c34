#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "hawknl/FrameSplitter.h"
#include "hawknl/NlFrame.h"

namespace {

using hawknl::FrameQueue;
using hawknl::FrameState;
using hawknl::SplitFrames;

// Feeds the stream in pieces of the given size; the frames and whether the
// framing held.
std::deque<std::string> Split(const std::string& stream, size_t piece, bool* held = nullptr) {
    FrameState state;
    FrameQueue queue;
    std::deque<std::string> frames;
    bool ok = true;
    for (size_t at = 0; at < stream.size(); at += piece) {
        std::string part = stream.substr(at, piece);
        ok = SplitFrames(state, reinterpret_cast<const uint8_t*>(part.data()), part.size(), queue) && ok;
        // Half the frames are taken at once, the rest stay queued with the
        // next piece's.
        for (size_t n = queue.size() / 2; n > 0; --n) {
            frames.emplace_back(queue.front());
            queue.pop_front();
        }
    }
    for (; !queue.empty(); queue.pop_front()) frames.emplace_back(queue.front());
    if (held) *held = ok;
    return frames;
}

TEST(FrameSplitter, SameFramesHoweverTheStreamIsCut) {
    const std::string big(16384, 'b');
    const std::string stream = NlFrame("abc") + NlFrame("") + NlFrame(big) + NlFrame(std::string(300, '\0'));
    for (size_t piece : {1u, 2u, 3u, 5u, 4096u, 100000u}) {
        bool held = false;
        std::deque<std::string> frames = Split(stream, piece, &held);
        EXPECT_TRUE(held);
        ASSERT_EQ(frames.size(), 4u) << "pieces of " << piece;
        EXPECT_EQ(frames[0], "abc");
        EXPECT_EQ(frames[1], "");
        EXPECT_EQ(frames[2], big);
        EXPECT_EQ(frames[3], std::string(300, '\0'));
    }
}

TEST(FrameSplitter, BadHeadersBreakTheStreamAfterTheWholeFramesBeforeThem) {
    const struct {
        const char* name;
        std::string bad;
    } cases[] = {{"other letters", std::string("NX\0\1z", 5)},
                 {"lower case", std::string("nl\0\1z", 5)},
                 {"length 16385", std::string("NL\x40\x01", 4) + std::string(16385, 'x')},
                 {"length 65535", std::string("NL\xFF\xFF", 4)}};
    for (const auto& c : cases) {
        bool held = true;
        std::deque<std::string> frames = Split(NlFrame("ok") + c.bad + NlFrame("after"), 7, &held);
        EXPECT_FALSE(held) << c.name;
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0], "ok");
    }
}

TEST(FrameSplitter, HalfAFrameWaitsForTheRest) {
    FrameState state;
    FrameQueue frames;
    std::string stream = NlFrame("hello");
    EXPECT_TRUE(SplitFrames(state, reinterpret_cast<const uint8_t*>(stream.data()), 6, frames));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(state.headerBytes, 4u);
    EXPECT_TRUE(SplitFrames(state, reinterpret_cast<const uint8_t*>(stream.data()) + 6, stream.size() - 6, frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.front(), "hello");
    EXPECT_EQ(state.headerBytes, 0u);
}

// Reads that land in the queue itself, cut anywhere: the messages they
// bring whole are handed out where they landed, one cut by a read is put
// together, and messages taken between reads leave the rest in order.
TEST(FrameSplitter, ReadsIntoTheQueueKeepTheOrder) {
    std::string stream;
    std::vector<std::string> sent;
    for (size_t i = 0; i < 40; ++i) {
        sent.push_back(std::string(i * 37 % 700, static_cast<char>('a' + i % 26)));
        stream += NlFrame(sent.back());
    }
    for (size_t read : {7u, 100u, 1000u, 5000u}) {
        FrameState state;
        FrameQueue queue;
        std::vector<std::string> got;
        for (size_t at = 0; at < stream.size(); at += read) {
            size_t n = std::min(read, stream.size() - at);
            char* space = queue.ReceiveSpace(n + 16384);
            std::memcpy(space, stream.data() + at, n);
            queue.Received(n);
            ASSERT_TRUE(SplitFrames(state, reinterpret_cast<const uint8_t*>(space), n, queue));
            // Every other read leaves one message in the queue for the next.
            size_t keep = (at / read) % 2;
            while (queue.size() > keep) {
                got.emplace_back(queue.front());
                queue.pop_front();
            }
        }
        for (; !queue.empty(); queue.pop_front()) got.emplace_back(queue.front());
        EXPECT_EQ(got, sent) << "reads of " << read;
    }
}

}  // namespace
