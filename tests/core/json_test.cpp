/*
 * Pins down the JSON writer, the reader, the tokenizer beneath it and the accessors of JsonValue.
 * Most checks are table-driven: named rows feed parameterized tests that compare written text,
 * read values or a null result. The reader is lenient in places, such as stray commas, trailing
 * text and unreadable numbers, and answers structural errors with a null value instead of an
 * exception. Round-trip and truncation tests then tie writer and reader together.
 */
#include "core/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cascade {
namespace {

using TOKEN = JSONUtility::Parser::TOKEN;

}  // namespace

// Failures show values as their JSON text.
void PrintTo(const JsonValue& value, std::ostream* out) { *out << JSONUtility::Serialize(value); }

namespace {

std::string Write(const JsonValue& value) { return JSONUtility::Serialize(value); }
JsonValue Read(std::string_view text) { return JSONUtility::Deserialize(text); }

// ---- Writing -----------------------------------------------------------------------------------

TEST(JsonWrite, ObjectIsCompactInInsertionOrder) {
    // Integer map keys are written as strings, since JSON object keys must be strings: 12 becomes
    // "12".
    const JsonValue profile =
        JsonObject{{"name", "Ann"}, {"life", nullptr}, {"score", std::map<int, int>{{12, 3400}}}};
    EXPECT_EQ(Write(profile), R"({"name":"Ann","life":null,"score":{"12":3400}})");
}

TEST(JsonWrite, ContainersAndLeaves) {
    EXPECT_EQ(Write(JsonArray{1, "a", nullptr, true, false, JsonArray{}, JsonObject{}}),
              R"([1,"a",null,true,false,[],{}])");
    EXPECT_EQ(Write(std::vector<int>{3, -1, 2}), "[3,-1,2]");
    EXPECT_EQ(Write(std::vector<std::string>{"x", "y"}), R"(["x","y"])");
    // A std::map writes its keys in its own (sorted) order.
    EXPECT_EQ(Write(std::map<std::string, double>{{"b", 0.5}, {"a", 2.0}}), R"({"a":2,"b":0.5})");
    EXPECT_EQ(Write(JsonValue()), "null");
    // A char is written as a one-character string, not as its numeric code.
    EXPECT_EQ(Write('x'), R"("x")");
}

struct WriteCase {
    // Becomes part of the test name, so it must be unique within its table and made of characters
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    JsonValue value;
    std::string_view text;
};

// Prints the row name, which keeps control characters and broken UTF-8 out of the test output.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// Shared by the string and number tables; their instantiation prefixes keep the test names apart.
class JsonWriteText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(JsonWriteText, MatchesExpectedText) { EXPECT_EQ(Write(GetParam().value), GetParam().text); }

const WriteCase kStringCases[] = {
    {"Plain", "Ann", R"("Ann")"},
    {"Empty", "", R"("")"},
    {"Accented", "\xC3\xA9", R"("\u00e9")"},
    {"Tab", "\t", R"("\t")"},
    {"VerticalTab", "\v", R"("\u000b")"},
    {"NamedEscapes", "\"\\\b\f\n\r", R"("\"\\\b\f\n\r")"},
    {"SolidusAsIs", "a/b", R"("a/b")"},
    {"OtherControl", std::string_view("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
    {"NulInside", std::string_view("a\0b", 3), R"("a\u0000b")"},
    {"Cjk", "\xE4\xB8\xAD", R"("\u4e2d")"},
    {"LastBmp", "\xEF\xBF\xBF", R"("\uffff")"},
    {"AboveBmpAsSurrogates", "\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
    {"InvalidUtf8Replaced", "a\xFF" "b", R"("a\ufffdb")"},
    {"TruncatedUtf8Replaced", "\xE4\xB8", R"("\ufffd")"},
    {"OverlongUtf8Replaced", "\xC0\xAF", R"("\ufffd\ufffd")"},
    {"EncodedSurrogateReplaced", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
    {"OverlongThreeBytesReplaced", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
    {"PastLastCodePointReplaced", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
};
INSTANTIATE_TEST_SUITE_P(Strings, JsonWriteText, ::testing::ValuesIn(kStringCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Doubles use the shortest digits that read back equal. The form turns scientific when the decimal
// exponent reaches 15 or the number of digits, whichever is larger: 1e15 has exponent 15 and one
// digit, so it becomes 1E+15, while 12345678901234568 has exponent 16 but 17 digits and stays
// fixed. Below 0.0001 it is scientific too, and exponents have at least two digits. Floats follow
// the same rule with 7 in place of 15, on their own digits, so 0.1f gives 0.1.
const WriteCase kNumberCases[] = {
    {"Int", 42, "42"},
    {"Negative", -7, "-7"},
    {"Int8", int8_t{-128}, "-128"},
    {"UInt8", uint8_t{255}, "255"},
    {"UInt16", uint16_t{65535}, "65535"},
    {"Int64Min", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    {"UInt64Max", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
    {"WholeDouble", 42.0, "42"},
    {"Half", 0.5, "0.5"},
    {"NegativeZero", -0.0, "-0"},
    {"Tenth", 0.1, "0.1"},
    {"ShortestRoundTrip", 0.1 + 0.2, "0.30000000000000004"},
    {"FixedUpTo15Digits", 1e14, "100000000000000"},
    {"ScientificPast15Digits", 1e15, "1E+15"},
    {"Large", 1e20, "1E+20"},
    {"SeventeenDigitsFixed", 12345678901234568.0, "12345678901234568"},
    {"SeventeenDigitsScientific", 123456789012345680.0, "1.2345678901234568E+17"},
    {"SmallFixed", 0.0001, "0.0001"},
    {"SmallScientific", 0.00001, "1E-05"},
    {"TenMillionth", 1e-7, "1E-07"},
    {"SmallWithFraction", 1.5e-5, "1.5E-05"},
    {"Max", std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
    {"Denormal", 5e-324, "5E-324"},
    {"FloatTenth", 0.1f, "0.1"},
    {"FloatPi", 3.14159f, "3.14159"},
    {"FloatSevenDigits", 1234567.0f, "1234567"},
    {"FloatScientificPast7Digits", 1e7f, "1E+07"},
    {"FloatEightShortestDigits", 16777216.0f, "16777216"},
    {"FloatSmall", 1e-7f, "1E-07"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"Infinity", std::numeric_limits<double>::infinity(), "Infinity"},
    {"NegativeInfinity", -std::numeric_limits<float>::infinity(), "-Infinity"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, JsonWriteText, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Reading -----------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string_view text;
    JsonValue expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class JsonReadText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadText, GivesExpectedValue) {
    const JsonValue value = Read(GetParam().text);
    // The kind is checked besides the value, so 42 and 42.0 stay apart however equality treats
    // them.
    EXPECT_EQ(value.Type(), GetParam().expected.Type()) << Write(value);
    EXPECT_EQ(value, GetParam().expected) << Write(value);
}

// A dot decides the kind of a number: with one it is read as a double, without one as an integer.
// The whole word up to the next break character must then parse, or the result is zero: "4e2" has
// no dot and is no integer, so it gives 0, while "1.5e3" gives 1500. Overflow gives zero as well.
const ReadCase kReadCases[] = {
    {"Int", "42", 42},
    {"DotMakesDouble", "42.0", 42.0},
    {"Negative", "-7", -7},
    {"ExponentWithoutDotIsIntZero", "4e2", 0},
    {"ScientificTextIsIntZero", "1E+20", 0},
    {"ExponentWithDot", "1.5e3", 1500.0},
    {"LeadingDotAfterSign", "-.5", -0.5},
    {"LoneMinusIsZero", "-", 0},
    {"IntOverflowIsZero", "9223372036854775808", 0},
    {"Int64Min", "-9223372036854775808", std::numeric_limits<int64_t>::min()},
    {"DoubleOverflowIsZero", "1.0e999", 0.0},
    {"BadDoubleIsZero", "1..2", 0.0},
    {"NumberWordRunsToBreak", "[12abc]", JsonArray{0}},
    {"True", " \t\r\ntrue ", true},
    {"False", "false", false},
    {"Null", "null", JsonValue()},
    {"String", R"("Ann")", "Ann"},
    {"NamedEscapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
    {"UnicodeEscape", R"("\u00e9\u4E2D")", "\xC3\xA9\xE4\xB8\xAD"},
    {"SurrogatePair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
    {"LoneHighSurrogate", R"("\ud83dA")", "\xEF\xBF\xBD" "A"},
    {"LoneLowSurrogate", R"("\ude00")", "\xEF\xBF\xBD"},
    {"HighThenHigh", R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {"HighAtEnd", R"("\ud83d")", "\xEF\xBF\xBD"},
    {"RawBytesKept", "\"\xC3\xA9\t\"", "\xC3\xA9\t"},
    {"EndOfTextEndsString", R"("abc)", "abc"},
    {"EndOfTextInsideEscape", R"("ab\u00)", "ab"},
    {"TrailingTextIgnored", "[1,2] trailing {", JsonArray{1, 2}},
    {"RepeatedKeyKeepsLast", R"({"a":1,"a":2})", JsonObject{{"a", 2}}},
    {"StrayCommasSkipped", "[,1,,2,]", JsonArray{1, 2}},
    {"EntriesWithoutComma", R"({"a":1 "b":2})", JsonObject{{"a", 1}, {"b", 2}}},
    {"Nested", R"({"s":{"12":3400},"l":[true,null,"x",[]],"e":{}})",
     JsonObject{{"s", JsonObject{{"12", 3400}}}, {"l", JsonArray{true, nullptr, "x", JsonArray{}}}, {"e", JsonObject{}}}},
};
// The end of the text closes a string, and an escape cut off there is dropped. A surrogate without
// its partner becomes the replacement character, and the text after it is still read: a high one
// followed by a full pair gives the replacement and then the pair's character.
INSTANTIATE_TEST_SUITE_P(Values, JsonReadText, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No expected value is stored, because each of these texts must give null.
struct InvalidCase {
    const char* name;
    std::string_view text;
};

void PrintTo(const InvalidCase& c, std::ostream* out) { *out << c.name; }

class JsonReadInvalid : public ::testing::TestWithParam<InvalidCase> {};

// Failure looks the same as reading the valid text null, so a caller cannot tell the two apart by
// the result.
TEST_P(JsonReadInvalid, GivesNothing) { EXPECT_TRUE(Read(GetParam().text).IsNull()) << GetParam().text; }

// An error inside a nested value discards the whole result, not just the inner part. Unlike a
// string, an object or array still open at the end of the text is an error.
const InvalidCase kInvalidCases[] = {
    {"Empty", ""},
    {"WhiteSpaceOnly", " \t\n\r"},
    {"UnknownWord", "nul"},
    {"WrongCase", "True"},
    {"WordRunsOn", "truex"},
    {"VerticalTabIsNotWhiteSpace", "\v1"},
    {"KeyWithoutColon", R"({"a" 1})"},
    {"KeyWithoutValue", R"({"a"})"},
    {"ColonWithoutValue", R"({"a":})"},
    {"BareKey", "{a:1}"},
    {"NumberKey", "{1:2}"},
    {"UnclosedObject", R"({"a":1)"},
    {"UnclosedArray", "[1,2"},
    {"ColonInArray", "[:]"},
    {"WrongCloser", "[}"},
    {"CloserFirst", "]"},
    {"BadWordInArray", "[1,tru]"},
    {"InvalidNestedObject", R"([{"a" 1}])"},
    {"InvalidNestedArray", R"({"a":[1,}})"},
    {"UnknownEscape", R"("\x")"},
    {"BadHexEscape", R"("\u12G4")"},
};
INSTANTIATE_TEST_SUITE_P(Texts, JsonReadInvalid, ::testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Deserialize takes an optional text, so a caller may pass on a missing one without checking
// first.
TEST(JsonRead, AbsentTextIsNothing) { EXPECT_TRUE(JSONUtility::Deserialize(std::nullopt).IsNull()); }

TEST(JsonRead, NestingIsLimited) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const int limit = JSONUtility::Parser::MAX_DEPTH;

    // Exactly limit levels are accepted. Each step peels one array, so limit - 1 steps leave the
    // innermost empty one: with a limit of 3, "[[[]]]" needs two.
    JsonValue value = Read(nested(limit));
    // The inner value is copied into a separate object before the assignment replaces the array
    // that held it.
    for (int i = 1; i < limit; ++i) value = JsonValue(value[0]);
    EXPECT_EQ(value, JsonValue(JsonArray{}));
    EXPECT_TRUE(Read(nested(limit + 1)).IsNull());
    // Without a limit the depth would be whatever the text asks for. The run of braces below fails
    // in any case, since a key must be a string.
    EXPECT_TRUE(Read(std::string(200000, '[')).IsNull());
    EXPECT_TRUE(Read(std::string(200000, '{')).IsNull());
}

TEST(JsonRead, EveryTruncationOfAnObjectIsNothing) {
    const std::string text =
        R"({"name":"A\u00e9\ud83d\ude00","n":[-12,3.5,true,false,null],"o":{"k":"v\"\\"},"e":[]})";
    // Guards the loop: if the full text were rejected for another reason, each prefix would give
    // null and prove nothing.
    ASSERT_FALSE(Read(text).IsNull());
    // The full length is left out, so each prefix lacks the final brace. The cuts also fall inside
    // escapes, a surrogate pair, numbers and words, none of which may yield a partial object.
    for (size_t length = 0; length < text.size(); ++length) {
        const std::string_view prefix = std::string_view(text).substr(0, length);
        const JsonValue value = Read(prefix);
        EXPECT_TRUE(value.IsNull()) << prefix;
        EXPECT_EQ(Write(value), "null");
    }
}

TEST(JsonRead, TruncatedStringAtTopLevelKeepsWhatWasRead) {
    const std::string text = R"("a\u00e9\nb")";
    // Starts at 1 because empty text gives null; a lone opening quote already gives an empty
    // string.
    for (size_t length = 1; length < text.size(); ++length) {
        const JsonValue value = Read(std::string_view(text).substr(0, length));
        ASSERT_TRUE(value.IsString()) << length;
        // Whatever was read must be a prefix of the full string, so a half-read escape may not
        // leave stray characters. How much was kept is not checked.
        EXPECT_EQ(std::string_view("a\xC3\xA9\nb").substr(0, value.AsString().size()), value.AsString());
    }
}

// ---- Tokens ------------------------------------------------------------------------------------

static_assert(static_cast<int>(TOKEN::NONE) == 0 && static_cast<int>(TOKEN::CURLY_OPEN) == 1 &&
              static_cast<int>(TOKEN::CURLY_CLOSE) == 2 && static_cast<int>(TOKEN::SQUARED_OPEN) == 3 &&
              static_cast<int>(TOKEN::SQUARED_CLOSE) == 4 && static_cast<int>(TOKEN::COLON) == 5 &&
              static_cast<int>(TOKEN::COMMA) == 6 && static_cast<int>(TOKEN::STRING) == 7 &&
              static_cast<int>(TOKEN::NUMBER) == 8 && static_cast<int>(TOKEN::TRUE) == 9 &&
              static_cast<int>(TOKEN::FALSE) == 10 && static_cast<int>(TOKEN::NULL_) == 11);
static_assert(JSONUtility::Parser::WHITE_SPACE == " \t\n\r");
// A word runs until one of these characters. Vertical tab is missing from both sets, which is why
// "null\v" is not taken for null.
static_assert(JSONUtility::Parser::WORD_BREAK == " \t\n\r{}[],:");

// Punctuation, quotes and numbers are recognized by their first character, so "7x" counts as a
// number here and fails only when its value is read. The words true, false and null must match up
// to the next break. A leading dot starts no token, though "-.5" is a number because of its sign.
TEST(JsonToken, FirstCharacterOrWordDecides) {
    const struct {
        std::string_view text;
        TOKEN token;
    } cases[] = {
        {"", TOKEN::NONE},        {" \t\n\r", TOKEN::NONE},     {"{", TOKEN::CURLY_OPEN},
        {" }", TOKEN::CURLY_CLOSE}, {"[", TOKEN::SQUARED_OPEN}, {"]", TOKEN::SQUARED_CLOSE},
        {":", TOKEN::COLON},      {",", TOKEN::COMMA},          {"\"", TOKEN::STRING},
        {"-", TOKEN::NUMBER},     {"7x", TOKEN::NUMBER},        {"true", TOKEN::TRUE},
        {"true]", TOKEN::TRUE},   {"false,", TOKEN::FALSE},     {"null:", TOKEN::NULL_},
        {"null\v", TOKEN::NONE},  {"nil", TOKEN::NONE},         {".5", TOKEN::NONE},
    };
    for (const auto& c : cases) {
        JSONUtility::Parser parser(c.text);
        EXPECT_EQ(parser.PeekToken(), c.token) << '"' << c.text << '"';
    }
}

// ---- Round trip and value access ---------------------------------------------------------------

TEST(JsonRoundTrip, NestedValueReadsBackEqual) {
    // The doubles here have fractions on purpose of the comparison: 42.0 would be written as 42
    // and read back as an integer, and 1E+20, having no dot, would come back as 0.
    const JsonValue value = JsonObject{
        {"name", "Ann \"the\" \\ / \xC3\xA9 \xF0\x9F\x98\x80 \t\x01"},
        {"level", 12},
        {"big", std::numeric_limits<int64_t>::max()},
        {"ratio", -1.25},
        {"tiny", 0.001},
        {"flags", JsonArray{true, false, nullptr}},
        {"friends", JsonArray{JsonObject{{"id", "7"}, {"scores", std::vector<int>{1, 2, 3}}}, JsonObject{}}},
        {"empty", JsonArray{}},
        {"", ""},
    };
    const std::string text = Write(value);
    EXPECT_EQ(Read(text), value) << text;
    // Writing again must give the same text, which also holds the reader to keeping the order of
    // keys.
    EXPECT_EQ(Write(Read(text)), text);
}

TEST(JsonValueAccess, MissingOrWrongKindGivesFallback) {
    const JsonValue value = Read(R"({"n":3,"d":2.75,"s":"x","a":[10,20],"o":{"k":true}})");
    EXPECT_EQ(value["n"].AsInt(), 3);
    // A double is truncated toward zero, so 2.75 gives 2.
    EXPECT_EQ(value["d"].AsInt(), 2);
    EXPECT_DOUBLE_EQ(value["d"].AsDouble(), 2.75);
    EXPECT_DOUBLE_EQ(value["n"].AsDouble(), 3.0);
    EXPECT_EQ(value["s"].AsString(), "x");
    EXPECT_EQ(value["a"].Size(), 2u);
    EXPECT_EQ(value["a"][1].AsInt(), 20);
    EXPECT_TRUE(value["a"][2].IsNull());
    EXPECT_TRUE(value["o"]["k"].AsBool());
    // Find reports a missing key with a null pointer, while indexing gives a null value that can
    // be indexed further, so a chain of lookups needs no checks between its steps.
    EXPECT_EQ(value.Find("missing"), nullptr);
    EXPECT_TRUE(value["missing"]["deeper"].IsNull());
    EXPECT_EQ(value["s"].AsInt(-1), -1);
    EXPECT_EQ(value["n"].AsString(), "");
    EXPECT_TRUE(value["n"].AsArray().empty());
    EXPECT_TRUE(value[0].IsNull());
    // Neither 1e30 nor the largest unsigned 64-bit number fits the signed integer result, so both
    // give the fallback instead of a wrapped number.
    EXPECT_EQ(JsonValue(1e30).AsInt(-1), -1);
    EXPECT_EQ(JsonValue(std::numeric_limits<uint64_t>::max()).AsInt(-1), -1);
    // The cast selects the constructor for C strings, where a null pointer has to become a null
    // value, not an empty string.
    EXPECT_EQ(JsonValue(static_cast<const char*>(nullptr)).Type(), JsonType::Null);
}

TEST(JsonValueAccess, SetKeepsFirstPositionAndLastValue) {
    // A null value turns into an object at the first Set. Setting b again replaces its value but
    // leaves it ahead of a.
    JsonValue value;
    value.Set("b", 1);
    value.Set("a", 2);
    value.Set("b", "three");
    EXPECT_EQ(Write(value), R"({"b":"three","a":2})");

    // Append on something that is not an array starts a new one, so the 5 is lost.
    JsonValue list = 5;
    list.Append("x");
    list.Append(JsonArray{});
    EXPECT_EQ(Write(list), R"(["x",[]])");
}

}  // namespace
}  // namespace cascade
