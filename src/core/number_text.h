// Numbers as text, culture-invariant and laid out the way .NET writes them, because stored and
// displayed texts (ranges, colours, timers, logs) are compared against that form.
#pragma once

#include <string>
#include <string_view>

namespace cascade {

// Shortest text that reads back to the same value, in the general layout: "0.5", "1.25", "2",
// "1E+07", "1E-05", "-0", "NaN", "Infinity". Plain digits are used while the decimal exponent
// stays within the type's precision (7 digits for float, 15 for double) and above 1E-05.
std::string ToInvariantString(float value);
std::string ToInvariantString(double value);

// A number under a format string of composite formatting. Supported: "" and "G" (as above, or
// plain digits for integers), "R", "D<n>" and "X<n>"/"x<n>" (integers only; X of a negative value
// shows its `bits`-wide two's complement), "F<n>" and "N<n>" (n decimals, 2 by default; N groups
// thousands with ","), and custom patterns of '0', '#' and one '.', e.g. "00", "0.0#", "#.##".
// Decimals round half away from zero on the exact value. Anything else throws FormatError.
std::string FormatNumber(long long value, std::string_view format, int bits = 64);
std::string FormatNumber(unsigned long long value, std::string_view format, int bits = 64);
std::string FormatNumber(double value, std::string_view format, bool singlePrecision = false);

}  // namespace cascade
