// The name a chat demo registers: cut to the 127 bytes the host keeps, or
// earlier only at the start of a valid UTF-8 character split there.
#include <gtest/gtest.h>

#include <string>

#include "tools/demos/session-chat/ChatArguments.h"

namespace {

std::string Times(int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(SessionChatNameCut, CutsALongNameAt127BytesOrBeforeTheCharacterSplitThere) {
    struct Case {
        std::string name;
        std::string registered;
    };
    const std::string twoBytes = "\xc3\xa9", threeBytes = "\xe2\x82\xac", fourBytes = "\xf0\x9f\x82\xa1";
    const Case cases[] = {
        {Times(127, "a"), Times(127, "a")},
        {Times(200, "a"), Times(127, "a")},
        {"a" + Times(100, twoBytes), "a" + Times(63, twoBytes)},
        {Times(100, twoBytes), Times(63, twoBytes)},
        {Times(50, threeBytes), Times(42, threeBytes)},
        {"a" + Times(50, threeBytes), "a" + Times(42, threeBytes)},
        {"ab" + Times(50, threeBytes), "ab" + Times(41, threeBytes)},
        {Times(40, fourBytes), Times(31, fourBytes)},
        {"abc" + Times(40, fourBytes), "abc" + Times(31, fourBytes)},
        // Continuation bytes with no lead byte: not UTF-8, cut at 127.
        {Times(200, "\x80"), Times(127, "\x80")},
        {Times(127, "A") + "\x80", Times(127, "A")},
        {Times(126, "A") + "\x80\x80", Times(126, "A") + "\x80"},
        {Times(125, "A") + "\xc3\xa9\x80", Times(125, "A") + "\xc3\xa9"},
        // A lead byte at the cut without its continuation is no character.
        {Times(126, "A") + "\xe2\x82z", Times(126, "A") + "\xe2"},
        {Times(124, "A") + "\xf0\x9f\x82z", Times(124, "A") + "\xf0\x9f\x82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameToRegister(c.name), c.registered) << c.name.size() << " bytes";
        EXPECT_LE(NameToRegister(c.name).size(), 127u);
    }
}

}  // namespace
