#include "core/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace cascade {
namespace {

TEST(Utf16, DecodesEveryLength) {
    EXPECT_EQ(ToUtf16(""), u"");
    EXPECT_EQ(ToUtf16("Level"), u"Level");
    EXPECT_EQ(ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(ToUtf16("\xC3\xA9"), u"\u00E9");                // é
    EXPECT_EQ(ToUtf16("\xE2\x82\xAC"), u"\u20AC");            // €
    EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), u"\xD83D\xDE00");  // U+1F600 as a surrogate pair
}

TEST(Utf16, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xE2\x82", u"\uFFFD"},                            // truncated at the end
        {"\xE2\x82z", u"\uFFFDz"},                          // truncated before a valid byte
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(ToUtf16(c.bytes), c.units);
}

}  // namespace
}  // namespace cascade
