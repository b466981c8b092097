/*
 * Turns numbers into text along two paths. A floating-point value with no format, or with a bare G
 * or R, is laid out from its shortest round-trip digits. Decimal layouts instead go through a sign
 * and two digit strings, so that rounding, padding and grouping are done on text. The public
 * overloads rule out the empty format and custom patterns first, then choose a layout by the
 * format's first character. A format that no branch accepts falls out of the switch and ends in
 * FormatError.
 */
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/errors.h"
#include "platform/float_chars.h"

namespace cascade {
namespace {

constexpr const char* kInvalidFormat = "Format specifier was invalid.";

// The general layout of a shortest round-trip value. `plainDigits` is the precision of the type.
template <typename T>
std::string ShortestText(T value, int plainDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The sign is read from the sign bit because -0.0 < 0 is false, and negative zero must still
    // come out as "-0".
    const bool negative = std::signbit(value);
    if (value == 0) return negative ? "-0" : "0";

    const ShortestDigits shortest = ShortestDecimal(value);
    const std::string& digits = shortest.digits;
    const int exponent = shortest.exponent;

    const int count = static_cast<int>(digits.size());
    // The exponent belongs to the first digit: 1.25 has digits "125" and exponent 0, so one digit
    // stands before the point.
    const int pointAt = exponent + 1;  // digits before the decimal point
    std::string out = negative ? "-" : "";
    // For float, 1E+07 has pointAt 8, above 7, and turns scientific, while 1000000 has pointAt 7
    // and stays plain. A longer digit string raises that limit, so nine digits with pointAt 9 are
    // written out in full. At the small end 0.0001 has pointAt -3 and stays plain; 0.00001 has -4
    // and becomes "1E-05".
    if (pointAt > std::max(count, plainDigits) || pointAt < -3) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        // The exponent is written with at least two digits: 7 becomes "07", 100 stays as it is.
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (pointAt <= 0) {
        // 0.0025 has digits "25" and pointAt -2, so two zeros go between the point and the digits.
        out += "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
    } else if (pointAt >= count) {
        // Digits "12" with pointAt 4 need two zeros to reach the units place: "1200".
        out += digits + std::string(static_cast<size_t>(pointAt - count), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(pointAt)) + "." +
               digits.substr(static_cast<size_t>(pointAt));
    }
    return out;
}

// A number as exact decimal digits, so rounding can follow the decimal value rather than binary.
struct Decimal {
    bool negative = false;
    std::string whole = "0";  // no leading zeros except a lone "0"
    std::string fraction;     // exact, may be long

    static Decimal FromUnsigned(unsigned long long v, bool negative) {
        return {negative, std::to_string(v), {}};
    }

    static Decimal FromDouble(double v) {
        Decimal d;
        d.negative = std::signbit(v);
        // 1074 fractional digits hold any double exactly.
        const std::string buffer = ExactFixed(v, 1074);
        const size_t point = buffer.find('.');
        d.whole = buffer.substr(0, point);
        d.fraction = point == std::string::npos ? std::string() : buffer.substr(point + 1);
        while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
        return d;
    }

    // Keeps `decimals` fractional digits, rounding half away from zero.
    void RoundTo(size_t decimals) {
        // Nothing is dropped here, so padding is enough. On every path the fraction ends with
        // exactly `decimals` digits, which Fixed and Custom build on.
        if (fraction.size() <= decimals) {
            fraction.resize(decimals, '0');
            return;
        }
        // The first dropped digit decides alone: from 5 up the dropped part is at least half,
        // whatever follows. The sign plays no part, so -2.5 rounds to -3.
        const bool up = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (!up) return;
        // The carry runs left through nines and stops at the first other digit. 9.96 to one
        // decimal keeps "9" and rounds up: the fraction turns to "0", the whole "9" turns to "0",
        // and the insert at the end makes it "10.0".
        for (size_t i = fraction.size(); i-- > 0;) {
            if (fraction[i] != '9') {
                ++fraction[i];
                return;
            }
            fraction[i] = '0';
        }
        for (size_t i = whole.size(); i-- > 0;) {
            if (whole[i] != '9') {
                ++whole[i];
                return;
            }
            whole[i] = '0';
        }
        whole.insert(whole.begin(), '1');
    }

    bool IsZero() const {
        return std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
               std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    }

    // Asked after rounding, this drops the minus from a value that has become zero: -0.001 under
    // "F2" gives "0.00", not "-0.00".
    std::string Sign() const { return negative && !IsZero() ? "-" : ""; }
};

std::string GroupThousands(const std::string& whole) {
    std::string out;
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three: for
        // "1234567" that is before index 1 and index 4. The i > 0 test prevents a leading comma in
        // "123".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

// "F<n>" and "N<n>".
std::string Fixed(Decimal d, size_t decimals, bool grouped) {
    // `d` is a copy, so rounding leaves the caller's value alone. It must come before Sign() and
    // the grouping, since a carry can add a whole digit: 999.999 under "N2" becomes "1,000.00".
    d.RoundTo(decimals);
    std::string out = d.Sign() + (grouped ? GroupThousands(d.whole) : d.whole);
    if (decimals > 0) out += "." + d.fraction;
    return out;
}

// Tested before the format letters are looked at. The empty format is refused here because all_of
// would accept it.
bool IsCustomPattern(std::string_view format) {
    if (format.empty()) return false;
    if (std::count(format.begin(), format.end(), '.') > 1) return false;
    return std::all_of(format.begin(), format.end(), [](char c) { return c == '0' || c == '#' || c == '.'; });
}

// Patterns like "00", "0.0#", "#.##": digits from the first '0' of the whole part on are always
// shown, fractional digits up to the last '0' are always shown, '#' digits only when not zero.
std::string Custom(Decimal d, std::string_view format) {
    const size_t point = format.find('.');
    const std::string_view wholePattern = format.substr(0, point);
    const std::string_view fractionPattern =
        point == std::string_view::npos ? std::string_view() : format.substr(point + 1);

    const size_t firstZero = wholePattern.find('0');
    // Each position from the first '0' on counts, even a '#' after it: "#00" and "0#" both require
    // two digits.
    const size_t minWhole = firstZero == std::string_view::npos ? 0 : wholePattern.size() - firstZero;
    const size_t lastZero = fractionPattern.rfind('0');
    const size_t minFraction = lastZero == std::string_view::npos ? 0 : lastZero + 1;

    // The pattern's full fraction length sets the rounding, and only then are optional zeros
    // trimmed. Under "0.0#", 2.5 becomes "50" and then "5", while 2 becomes "00" and keeps one
    // zero: "2.0".
    d.RoundTo(fractionPattern.size());
    std::string fraction = d.fraction;
    while (fraction.size() > minFraction && fraction.back() == '0') fraction.pop_back();
    // A lone zero counts as no digits, so "#.##" shows 0.5 as ".5" and 0 as an empty text; a '0'
    // in the pattern brings the digit back through the padding.
    std::string whole = d.whole == "0" ? std::string() : d.whole;
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');

    std::string out = d.Sign() + whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

// The precision written after a standard format letter ("F2" -> 2); nullopt when malformed.
std::optional<size_t> Precision(std::string_view format, size_t fallback) {
    // The format must not be empty. A bare letter takes the fallback; otherwise the whole rest
    // must be an unsigned number up to 99, so "F2x", "F-1" and "F100" are all malformed.
    if (format.size() == 1) return fallback;
    size_t n = 0;
    const auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), n);
    if (error != std::errc() || end != format.data() + format.size() || n > 99) return std::nullopt;
    return n;
}

std::string FormatInteger(unsigned long long magnitude, bool negative, std::string_view format, int bits) {
    const Decimal d = Decimal::FromUnsigned(magnitude, negative);
    if (format.empty()) return d.Sign() + d.whole;
    if (IsCustomPattern(format)) return Custom(d, format);
    const char letter = format[0];
    switch (letter) {
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            if (format.size() == 1) return d.Sign() + d.whole;
            break;
        case 'D':
        case 'd': {
            const auto digits = Precision(format, 0);
            if (!digits) break;
            std::string whole = d.whole;
            // The width counts digits only and the sign comes on top: -42 under "D5" gives
            // "-00042".
            if (whole.size() < *digits) whole.insert(0, *digits - whole.size(), '0');
            return d.Sign() + whole;
        }
        case 'X':
        case 'x': {
            const auto digits = Precision(format, 0);
            if (!digits) break;
            // Negating the magnitude in unsigned arithmetic restores the 64-bit two's complement,
            // and the mask then cuts it to the type's width. For -1 with 32 bits that leaves eight
            // f digits instead of sixteen.
            unsigned long long bitsValue = negative ? (~magnitude + 1) : magnitude;
            // Shifting a 64-bit value by 64 is undefined, so the full width skips the mask.
            if (bits < 64) bitsValue &= (1ULL << bits) - 1;
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, bitsValue, 16);
            std::string hex(buffer, result.ptr);
            if (letter == 'X')
                std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) {
                    return static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
                });
            if (hex.size() < *digits) hex.insert(0, *digits - hex.size(), '0');
            return hex;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const auto decimals = Precision(format, 2);
            if (!decimals) break;
            return Fixed(d, *decimals, letter == 'N' || letter == 'n');
        }
        default:
            break;
    }
    throw FormatError(kInvalidFormat);
}

}  // namespace

std::string ToInvariantString(float value) {
    return ShortestText(value, 7);
}
std::string ToInvariantString(double value) {
    return ShortestText(value, 15);
}

std::string FormatNumber(long long value, std::string_view format, int bits) {
    const bool negative = value < 0;
    // The negation is done after the cast to unsigned because the lowest long long has no positive
    // counterpart; this way it yields 2^63 without overflow.
    const unsigned long long magnitude =
        negative ? ~static_cast<unsigned long long>(value) + 1 : static_cast<unsigned long long>(value);
    return FormatInteger(magnitude, negative, format, bits);
}

std::string FormatNumber(unsigned long long value, std::string_view format, int bits) {
    return FormatInteger(value, false, format, bits);
}

std::string FormatNumber(double value, std::string_view format, bool singlePrecision) {
    // `singlePrecision` matters only for this shortest form: a float 0.1 widened to double would
    // otherwise show the extra digits of its binary value. The fixed and custom layouts use the
    // exact value either way.
    const auto shortest = [&] {
        return singlePrecision ? ToInvariantString(static_cast<float>(value)) : ToInvariantString(value);
    };
    if (format.empty()) return shortest();
    // This has to come before Decimal::FromDouble, since NaN and the infinities have no decimal
    // digits to split. Formats of the G, R, F and N families and custom patterns show the word
    // instead; D and X throw.
    if (!std::isfinite(value)) {
        if (IsCustomPattern(format) || std::string_view("GgRrFfNn").find(format[0]) != std::string_view::npos)
            return shortest();
        throw FormatError(kInvalidFormat);
    }
    const Decimal d = Decimal::FromDouble(value);
    if (IsCustomPattern(format)) return Custom(d, format);
    const char letter = format[0];
    switch (letter) {
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            if (format.size() == 1) return shortest();
            break;
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const auto decimals = Precision(format, 2);
            if (!decimals) break;
            return Fixed(d, *decimals, letter == 'N' || letter == 'n');
        }
        default:
            break;
    }
    throw FormatError(kInvalidFormat);
}

}  // namespace cascade
