// How the chat demo prints a player's bytes: valid UTF-8 text as it is,
// control characters, formatting characters that reorder or break a line
// and every byte outside valid UTF-8 as \xNN.
#include <gtest/gtest.h>

#include <string>

#include "tools/demos/session-chat/ShownText.h"

namespace {

TEST(SessionChatShownText, EscapesControlAndLineReorderingCharactersAndEveryByteOutsideValidUtf8) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, <tags> and \\x41", "plain text, <tags> and \\x41"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1"},
        // The first and last character of each sequence length.
        {"\xc2\xa0\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
         "\xc2\xa0\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\r\n\t\x1b[2J\x7f", "\\x0d\\x0a\\x09\\x1b[2J\\x7f"},
        // C1 controls: as UTF-8, and as lone bytes (which terminals may
        // take as CSI and the like).
        {"\xc2\x80\xc2\x9b" "31m\xc2\x9f", "\\xc2\\x80\\xc2\\x9b31m\\xc2\\x9f"},
        {"\x9b" "31m\x80\x9f", "\\x9b31m\\x80\\x9f"},
        {"\xa0\xbf", "\\xa0\\xbf"},
        // Bidirectional embeddings and overrides (U+202A to U+202E) and
        // isolates (U+2066 to U+2069), which reorder a line's text.
        {"a\xe2\x80\xaa" "b\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae" "c",
         "a\\xe2\\x80\\xaab\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad\\xe2\\x80\\xaec"},
        {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
         "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9"},
        // The left-to-right and right-to-left marks (U+200E, U+200F), the
        // line and paragraph separators (U+2028, U+2029) and the deprecated
        // formatting characters (U+206A to U+206F), which reorder or break
        // a line on some terminals.
        {"a\xe2\x80\x8e" "b\xe2\x80\x8f" "c", "a\\xe2\\x80\\x8eb\\xe2\\x80\\x8fc"},
        {"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9c"},
        {"\xe2\x81\xaa\xe2\x81\xab\xe2\x81\xac\xe2\x81\xad\xe2\x81\xae\xe2\x81\xaf",
         "\\xe2\\x81\\xaa\\xe2\\x81\\xab\\xe2\\x81\\xac\\xe2\\x81\\xad\\xe2\\x81\\xae\\xe2\\x81\\xaf"},
        // Their neighbours are shown: U+200D (the joiner within emoji),
        // U+2010, U+2027, U+202F, U+2065 and U+2070.
        {"\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xb0",
         "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xb0"},
        // A lead byte without (all of) its continuation.
        {"\xc3", "\\xc3"},
        {"\xc3z", "\\xc3z"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xf0\x9f\x82z", "\\xf0\\x9f\\x82z"},
        // Overlong forms, surrogates, past U+10FFFF, bytes UTF-8 never has.
        {"\xc0\xaf\xc1\xbf", "\\xc0\\xaf\\xc1\\xbf"},
        {"\xe0\x9f\xbf", "\\xe0\\x9f\\xbf"},
        {"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xf5\xfe\xff", "\\xf5\\xfe\\xff"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.bytes), c.shown) << c.shown;
}

}  // namespace
