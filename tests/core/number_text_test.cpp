/*
 * Fixes the text of numbers in two parts: the shortest form of floats and doubles, and formatting
 * by a format string for integers and floating values. Tables pair each input with its exact text,
 * covering digit padding, grouping, rounding and non-finite values. Format strings that are not
 * supported must throw FormatError.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/errors.h"

namespace cascade {
namespace {

TEST(NumberText, FloatShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Fixed form lasts while the exponent is below 7 or below the digit count: 16777216 has
    // exponent 7 and eight digits and stays fixed, while 1.5e7 has two digits and becomes 1.5E+07.
    const Case cases[] = {
        {0.5f, "0.5"},
        {1.25f, "1.25"},
        {2.0f, "2"},
        {0.1f, "0.1"},
        {-3.75f, "-3.75"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {1.5e7f, "1.5E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.0f / 3.0f, "0.33333334"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-40f, "1E-40"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToInvariantString(c.value), c.text);
}

TEST(NumberText, DoubleShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {12.5, "12.5"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1e-5, "1E-05"},
        {0.001, "0.001"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToInvariantString(c.value), c.text);
}

TEST(NumberText, IntegerFormats) {
    struct Case {
        long long value;
        const char* format;
        const char* text;
    };
    // Zeros in a format, or the number after D, set a minimum of digits that never cuts longer
    // values, and the sign is not counted: -5 with "00" gives -05. A lone # prints nothing for
    // zero, and N without a number means two decimals.
    const Case cases[] = {
        {5, "", "5"},
        {5, "00", "05"},
        {123, "00", "123"},
        {-5, "00", "-05"},
        {7, "D3", "007"},
        {-7, "d3", "-007"},
        {0, "#", ""},
        {0, "0", "0"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {1234567, "N0", "1,234,567"},
        {-1234, "N", "-1,234.00"},
        {42, "F1", "42.0"},
        {42, "0.00", "42.00"},
        {42, "G", "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
    // The last argument is the width in bits, so -1 shows eight F digits rather than sixteen.
    EXPECT_EQ(FormatNumber(-1LL, "X", 32), "FFFFFFFF");
    // The magnitude of this value does not fit a long long, so plain negation before printing
    // would overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<long long>::min(), "D"), "-9223372036854775808");
    EXPECT_EQ(FormatNumber(18446744073709551615ULL, ""), "18446744073709551615");
}

TEST(NumberText, FloatingFormatsRoundHalfAwayFromZero) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // Rounding works on the exact binary value: 0.125 is a true tie and goes away from zero to
    // 0.13, while 2.675 lies just below its tie. A carry may add a digit, as 9.996 becomes 10.00,
    // and a value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {0.125, "F2", "0.13"},
        {-0.125, "F2", "-0.13"},
        {2.675, "F2", "2.67"},  // 2.675 is 2.67499.. exactly
        {1.5, "F0", "2"},
        {2.5, "F0", "3"},
        {0.5, "#.##", ".5"},
        {0.0, "#.##", ""},
        {3.14159, "0.0#", "3.14"},
        {3.1, "0.0#", "3.1"},
        {3.0, "0.0#", "3.0"},
        {9.996, "0.00", "10.00"},
        {-0.001, "0.00", "0.00"},
        {1234.5, "N1", "1,234.5"},
        {0.25, "", "0.25"},
        {7.0, "00", "07"},
        {1e21, "F0", "1000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
    // The flag tells that the value began as a float. Without it the digits of the widened double
    // appear.
    EXPECT_EQ(FormatNumber(0.1f, "", true), "0.1");
    EXPECT_EQ(FormatNumber(0.1f, "", false), "0.10000000149011612");
}

TEST(NumberText, UnsupportedFormatsThrow) {
    for (const char* format : {"Q", "D2x", "E3", "0.0.0", "G3"}) {
        EXPECT_THROW(FormatNumber(5LL, format), FormatError) << format;
    }
    // D and X are for integers, whereas the integer table also accepts F, N and patterns with
    // decimals.
    EXPECT_THROW(FormatNumber(1.5, "D2"), FormatError);
    EXPECT_THROW(FormatNumber(1.5, "X"), FormatError);
}

}  // namespace
}  // namespace cascade
