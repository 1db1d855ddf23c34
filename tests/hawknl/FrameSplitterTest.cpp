#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "hawknl/FrameSplitter.h"

namespace {

using hawknl::FrameState;
using hawknl::SplitFrames;

std::string Frame(const std::string& bytes) {
    return std::string("NL") + static_cast<char>(bytes.size() >> 8) + static_cast<char>(bytes.size() & 0xFF) + bytes;
}

// Feeds the stream in pieces of the given size; the frames and whether the
// framing held.
std::deque<std::string> Split(const std::string& stream, size_t piece, bool* held = nullptr) {
    FrameState state;
    std::deque<std::string> frames;
    bool ok = true;
    for (size_t at = 0; at < stream.size(); at += piece) {
        std::string part = stream.substr(at, piece);
        ok = SplitFrames(state, reinterpret_cast<const uint8_t*>(part.data()), part.size(), frames) && ok;
    }
    if (held) *held = ok;
    return frames;
}

TEST(FrameSplitter, SameFramesHoweverTheStreamIsCut) {
    const std::string big(16384, 'b');
    const std::string stream = Frame("abc") + Frame("") + Frame(big) + Frame(std::string(300, '\0'));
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
        std::deque<std::string> frames = Split(Frame("ok") + c.bad + Frame("after"), 7, &held);
        EXPECT_FALSE(held) << c.name;
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0], "ok");
    }
}

TEST(FrameSplitter, HalfAFrameWaitsForTheRest) {
    FrameState state;
    std::deque<std::string> frames;
    std::string stream = Frame("hello");
    EXPECT_TRUE(SplitFrames(state, reinterpret_cast<const uint8_t*>(stream.data()), 6, frames));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(state.headerBytes, 4u);
    EXPECT_TRUE(SplitFrames(state, reinterpret_cast<const uint8_t*>(stream.data()) + 6, stream.size() - 6, frames));
    EXPECT_EQ(frames, std::deque<std::string>{"hello"});
    EXPECT_EQ(state.headerBytes, 0u);
}

}  // namespace
