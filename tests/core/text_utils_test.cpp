/*
 * Checks text helpers for display names, empty checks, numbered placeholders, UTF-8 cutting and
 * wrapping, and plain replacement. FormatText reads its pattern, picks arguments by index, formats
 * and pads them, and throws FormatError with one message for a malformed pattern and another for
 * an index without an argument. The UTF-8 helpers measure length in characters, so a limit never
 * splits a multi-byte letter.
 */
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/int2.h"
#include "core/ranges.h"

namespace cascade {
namespace {

TEST(NameFormat, StripsPrefixAndSuffixAndAddsSpaces) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* suffix;
        bool spaces;
        const char* expected;
    };
    // Prefix and suffix are removed only where they match, and a space goes before each later
    // capital, so "ABC" becomes "A B C". In the overlapping case the two together are longer than
    // the name, and the result must be empty rather than a negative-length cut.
    const Case cases[] = {
        {"StraightChipPhysic", "", "ChipPhysic", true, "Straight"},
        {"ColorCollectionGoal", "", "Goal", true, "Color Collection"},
        {"Goal", "", "Goal", true, ""},
        {"ColorCollectionGoal", "", "Goal", false, "ColorCollection"},
        {"BoosterHammerTool", "Booster", "Tool", true, "Hammer"},
        {"BoosterHammer", "Tool", "Bomb", true, "Booster Hammer"},  // neither matches
        {"ABCGoal", "", "Goal", true, "A B C"},
        {"lowerThenUpper", "", "", true, "lower Then Upper"},
        {"Goal", "Goa", "oal", true, ""},  // prefix and suffix overlap
        {"", "", "", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::NameFormat(c.name, c.prefix, c.suffix, c.spaces), c.expected) << c.name;
    }
    // Left-out arguments mean no prefix, no suffix and spaces switched on.
    EXPECT_EQ(Utils::NameFormat("SimpleChipGenerator"), "Simple Chip Generator");
    EXPECT_EQ(Utils::NameFormat("x"), "x");
}

TEST(TextIsNullOrEmpty, AbsentAndEmptyTexts) {
    EXPECT_TRUE(Utils::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(Utils::IsNullOrEmpty(std::string("a")));
    EXPECT_TRUE(Utils::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(Utils::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(Utils::IsNullOrEmpty(std::optional<std::string>("b")));
    // The casts choose the overload, since a bare nullptr would fit both pointer forms.
    EXPECT_TRUE(Utils::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(Utils::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(Utils::IsNullOrEmpty(""));
    EXPECT_FALSE(Utils::IsNullOrEmpty("c"));
}

TEST(FormatText, ReplacesNumberedPlaceholders) {
    EXPECT_EQ(Utils::FormatText("({0}, {1})", 3, -1), "(3, -1)");
    EXPECT_EQ(Utils::FormatText("{1} before {0}, {1} again", "a", "b"), "b before a, b again");
    EXPECT_EQ(Utils::FormatText("IMissYou{0}", 2), "IMissYou2");
    EXPECT_EQ(Utils::FormatText("no placeholders"), "no placeholders");
    // A bool prints with a capital letter, a whole double without a decimal point, and a char as
    // the character itself.
    EXPECT_EQ(Utils::FormatText("{0} {1} {2} {3}", 0.5f, 2.0, true, 'x'), "0.5 2 True x");
    // An 8-bit unsigned integer is a character type in C++, and it must still print as a number.
    EXPECT_EQ(Utils::FormatText("{0}", std::uint8_t{200}), "200");
    // A single vector of strings serves as the whole argument list, so {1} is its second element.
    EXPECT_EQ(Utils::FormatText("{0}-{1}", std::vector<std::string>{"left", "right"}), "left-right");
    EXPECT_EQ(Utils::FormatText("at {0} in {1}", int2(3, -1), IntRange(2, 5)), "at (3, -1) in (2,5)");
}

TEST(FormatText, FormatsAlignmentAndBraces) {
    EXPECT_EQ(Utils::FormatText("{0:00}:{1:00}:{2:00}", 5, 7, 123), "05:07:123");
    // 2.25 is exact in binary, so this is a true half, and it rounds away from zero to 2.3.
    // Rounding to even would give 2.2.
    EXPECT_EQ(Utils::FormatText("{0:F1} {1:N0}", 2.25, 1234567), "2.3 1,234,567");
    // A positive width pads on the left and a negative one on the right. The width is a minimum,
    // so "long" is not cut to two characters.
    EXPECT_EQ(Utils::FormatText("[{0,5}][{0,-5}][{1,2}]", "ab", "long"), "[   ab][ab   ][long]");
    // The format is applied before the padding: 7 becomes "07" and is then filled to four
    // characters. Blanks around the width are accepted, unlike a blank before the index, which is
    // malformed.
    EXPECT_EQ(Utils::FormatText("[{0 , 4:00}]", 7), "[  07]");
    // Doubled braces stand for one literal brace. Reading from the left, "{{" gives "{", then
    // "{0}" is the placeholder, then "}}" gives "}".
    EXPECT_EQ(Utils::FormatText("{{{0}}} }}{{", 1), "{1} }{");
    EXPECT_EQ(Utils::FormatText("{0:anything}", "text"), "text");  // texts ignore their format
}

TEST(FormatText, MalformedTextThrows) {
    // One argument is passed each time, so index 0 exists and the error must come from the
    // pattern. A negative index counts as malformed, not as out of range.
    const char* malformed[] = {"{", "}", "{0", "{a}", "{0,}", "{0:00", "x } y", "{ 0}", "{0,x}", "{-1}"};
    for (const char* text : malformed) {
        try {
            Utils::FormatText(text, 1);
            FAIL() << "formatted " << text;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.") << text;
        }
    }
    try {
        Utils::FormatText("{0} {1}", 1);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the "
                     "argument list.");
    }
    EXPECT_THROW(Utils::FormatText("{0}"), FormatError);
    EXPECT_THROW(Utils::FormatText("{0:Q}", 5), FormatError);
}

TEST(Utf8Text, CountsAndCutsByCharactersNeverBytes) {
    struct Count {
        const char* text;
        std::size_t characters;
    };
    // The literal with \xFF is split in two because a hex escape would otherwise take the
    // following "b" as another digit. The cut-off pair \xE2\x82 counts as two characters here,
    // although ToUtf16 turns the same bytes into a single replacement unit.
    const Count counts[] = {
        {"", 0}, {"moves", 5}, {"Züge", 4}, {"Größe", 5}, {"ÄÖÜß", 4}, {"…", 1}, {"€1", 2}, {"😀!", 2},
        {"\xC3", 1}, {"a\xFF" "b", 3}, {"\xE2\x82", 2},  // malformed bytes count one each
    };
    for (const Count& c : counts) EXPECT_EQ(Utils::CharacterCount(c.text), c.characters) << c.text;

    struct Cut {
        const char* text;
        std::size_t max;
        const char* expected;
    };
    const Cut cuts[] = {
        {"Züge", 4, "Züge"},                 // fits: unchanged
        {"Überraschung", 6, "Überr…"},       // five characters and the ellipsis: six
        {"Größe", 3, "Gr…"},
        {"ÄÖÜß", 1, "Ä"},                    // no room for an ellipsis: the first character
        {"Extrazüge", 5, "Extr…"},
        {"äöü", 0, ""},
    };
    for (const Cut& c : cuts) {
        const std::string cut = Utils::TruncateCharacters(c.text, c.max);
        EXPECT_EQ(cut, c.expected) << c.text;
        EXPECT_LE(Utils::CharacterCount(cut), c.max) << c.text;
    }
    // With an empty ellipsis no room is reserved, so all three characters come from the text.
    EXPECT_EQ(Utils::TruncateCharacters("Größe", 3, ""), "Grö");
}

TEST(Utf8Text, WrapsAtBlanksByCharacters) {
    struct Case {
        const char* text;
        std::size_t max;
        std::vector<std::string> lines;
    };
    // The blank or newline at a break is dropped. "ein Video" fills its limit of nine exactly and
    // stays whole. A word longer than the limit is cut hard: 21 characters at a limit of 8 become
    // 8, 8 and 5. Two newlines in a row keep an empty line, and an empty text still yields one
    // line.
    const Case cases[] = {
        // 16 characters but 19 bytes: a byte count would break it.
        {"Keine Züge mehr!", 16, {"Keine Züge mehr!"}},
        {"Sieh dir ein Video an", 9, {"Sieh dir", "ein Video", "an"}},
        {"Überraschungsgeschenk", 8, {"Überrasc", "hungsges", "chenk"}},
        {"ä ö\nü", 5, {"ä ö", "ü"}},
        {"a\n\nb", 3, {"a", "", "b"}},
        {"", 4, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::WrapCharacters(c.text, c.max), c.lines) << c.text;
        for (const std::string& line : Utils::WrapCharacters(c.text, c.max)) EXPECT_LE(Utils::CharacterCount(line), c.max);
    }
}

TEST(ReplaceAll, EveryOccurrenceOnceAndNeverInsideItsOwnReplacement) {
    std::string text = "{count} and {count}, {Count}";
    Utils::ReplaceAll(text, "{count}", "5");
    EXPECT_EQ(text, "5 and 5, {Count}");  // case-sensitive
    text = "{x}{x}";
    // The search must resume after the inserted text. Resuming inside it would find "{x}" again
    // and never finish.
    Utils::ReplaceAll(text, "{x}", "<{x}>");
    EXPECT_EQ(text, "<{x}><{x}>");
}

}  // namespace
}  // namespace cascade
