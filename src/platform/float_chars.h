// Floating-point numbers to and from text, with the results of the standard library's floating-point
// std::to_chars and std::from_chars, which the browser build's C++ library (Emscripten's libc++)
// does not have yet. Game code and the engine use these instead of those two.
#pragma once

#include <charconv>
#include <string>

namespace cascade {

// Reads a number as std::from_chars(first, last, value) does (chars_format::general): an optional
// '-', then digits with an optional point and exponent, or "inf", "infinity", "nan", "nan(...)" in any
// case; no '+', no blank, no hexadecimal. A number too large or too small for the type (it would
// read as an infinity or a zero) is errc::result_out_of_range and leaves `value` as it was. Needs the
// C numeric locale, which the game sets at start.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The shortest decimal digits that read back as the value, as std::to_chars(value) gives them:
// 1234.5 is {false, "12345", 3} (the exponent is that of the first digit), zero is {…, "0", 0}. The
// value must be finite.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
ShortestDigits ShortestDecimal(double value);
ShortestDigits ShortestDecimal(float value);

// The exact decimal value of |value| with `fraction` digits after the point (1074 holds any double
// exactly), as std::to_chars(…, chars_format::fixed, fraction) writes it.
std::string ExactFixed(double value, int fraction);

}  // namespace cascade
