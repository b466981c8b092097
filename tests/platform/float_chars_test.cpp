// The portable floating-point text functions give what the standard library's to_chars and
// from_chars give here (libstdc++ has them; the browser build's libc++ does not).
#include "platform/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace cascade {
namespace {

// Reads the text with both functions and compares the error code, the place where reading stopped
// and the value.
template <typename T>
void ExpectSameRead(std::string_view text) {
    SCOPED_TRACE(::testing::Message() << '"' << text << "\" as " << (sizeof(T) == 4 ? "float" : "double"));
    // Both outputs start from the same odd value. When from_chars fails it leaves its output
    // alone, so the final comparison also proves that FloatFromChars does not write on failure.
    T expected = T(-7.25);
    T actual = T(-7.25);
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto got = FloatFromChars(text.data(), text.data() + text.size(), actual);
    EXPECT_EQ(static_cast<int>(got.ec), static_cast<int>(want.ec));
    EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data());
    // NaN never equals itself and its bits may differ, so being a NaN is enough here.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
    } else {
        // Comparing bytes tells -0 from 0, which == would not.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(T)), 0) << actual << " instead of " << expected;
    }
}

TEST(FloatChars, ReadsWhatFromCharsReads) {
    // Each text is read as both types, because the outcome can differ: 1e39 overflows float but
    // fits double. Among the halfway cases, 16777217 is 2^24 + 1, midway between two floats, and
    // 9007199254740993 is 2^53 + 1, midway between two doubles.
    const char* const cases[] = {
        "1.5", "-0", "0", "00012.5", ".5", "1.", "-.25", "3.14159265358979323846", "1e5", "1E-5", "2.5e+3",
        // Only what from_chars takes: an exponent without digits, '+', blanks, hexadecimal and junk stop it.
        "1e", "1e+", "1e+5x", "1_0", "+1", " 1", "0x1p3", "-", "", ".", "..5", "e5", "--1",
        // Infinities and NaNs in any case.
        "inf", "-INF", "Infinity", "infinit", "nan", "NaN(abc_1)", "nan(", "nan(a b)",
        // Out of range for one type or both; subnormals are in range.
        "1e400", "-1e400", "1e-400", "4.9e-324", "1e-310", "1.5e-45", "1e-46", "3.4028236e38", "1e39",
        "0e999", "0.000e-999",
        // Halfway cases and long digit strings round as the standard library rounds them.
        "9007199254740993", "0.1000000000000000055511151231257827", "16777217", "1.00000005960464477539062",
        "123456789012345678901234567890123456789012345678901234567890e-40",
    };
    for (const char* text : cases) {
        ExpectSameRead<float>(text);
        ExpectSameRead<double>(text);
    }
}

// Tries 20000 random bit patterns, which reach exponents of every size far better than random
// numbers from a range would. Bits must be an unsigned type as wide as T, and the fixed seed makes
// a failure repeatable.
template <typename T, typename Bits>
void ExpectShortestOfRandomValues(std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    for (int i = 0; i < 20000; ++i) {
        const Bits bits = static_cast<Bits>(generator());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs have no decimal digits to compare.
        if (!std::isfinite(value)) continue;
        char buffer[64];
        // Without a precision to_chars writes the fewest digits that read back as the same value.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
        const std::string text(buffer, end);  // "-d.ddde+XX"
        const ShortestDigits shortest = ShortestDecimal(value);
        // Keeps the digits before the 'e' and drops the sign and point: "-1.25e+03" gives "125",
        // with exponent 3 read separately below.
        std::string digits;
        for (const char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') digits += c;
        ASSERT_EQ(shortest.digits, digits) << text;
        ASSERT_EQ(shortest.exponent, std::stoi(text.substr(text.find('e') + 1))) << text;
        ASSERT_EQ(shortest.negative, text.front() == '-') << text;
        // And what to_chars writes reads back the same.
        T back = 0;
        ASSERT_EQ(FloatFromChars(text.data(), text.data() + text.size(), back).ec, std::errc()) << text;
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(FloatChars, ShortestDigitsAreToCharsDigits) {
    ExpectShortestOfRandomValues<double, std::uint64_t>(1);
    ExpectShortestOfRandomValues<float, std::uint32_t>(2);
    struct Case {
        double value;
        const char* digits;
        int exponent;
    };
    // The exponent is that of the first digit, as in scientific notation: 1234.5 is 1.2345 * 10^3,
    // so digits "12345" and exponent 3. Trailing zeros are not kept, so 100000 is just "1" with
    // exponent 5.
    const Case cases[] = {{0.0, "0", 0},       {1234.5, "12345", 3}, {0.001, "1", -3},  {1e300, "1", 300},
                          {100000, "1", 5},    {5e-324, "5", -324},  {-0.0, "0", 0},    {1e15, "1", 15},
                          {1e16, "1", 16},     {0.1, "1", -1},       {123456789012345678.0, "12345678901234568", 17}};
    for (const Case& c : cases) {
        const ShortestDigits shortest = ShortestDecimal(c.value);
        EXPECT_EQ(shortest.digits, c.digits) << c.value;
        EXPECT_EQ(shortest.exponent, c.exponent) << c.value;
    }
    // The digits of -0.0 are the same as those of 0.0, so the sign is visible only in this flag.
    EXPECT_TRUE(ShortestDecimal(-0.0).negative);
    EXPECT_EQ(ShortestDecimal(0.1f).digits, "1");  // a float's own shortest digits, not its double's
}

TEST(FloatChars, ExactFixedIsToCharsFixed) {
    const double values[] = {0.0, 0.1, -2.5, 1.0 / 3.0, 5e-324, 2.2250738585072014e-308, 1e300, 123456.789, -0.0};
    for (const double value : values) {
        // 1e300 needs 301 digits, a point and 1074 decimals, 1376 characters, so 1500 is enough.
        std::string expected(1500, '\0');
        // The smallest double is 2^-1074, so 1074 decimals write any finite double exactly. The
        // absolute value is used because ExactFixed returns the magnitude without a sign.
        const auto end = std::to_chars(expected.data(), expected.data() + expected.size(), std::fabs(value),
                                       std::chars_format::fixed, 1074).ptr;
        expected.resize(static_cast<size_t>(end - expected.data()));
        EXPECT_EQ(ExactFixed(value, 1074), expected) << value;
    }
    EXPECT_EQ(ExactFixed(2.5, 2), "2.50");
}

}  // namespace
}  // namespace cascade
