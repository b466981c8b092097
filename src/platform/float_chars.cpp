#include "platform/float_chars.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <type_traits>

#include <fmt/format.h>

namespace cascade {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
}

// How much of the text from_chars's general form takes; 0 when none. `nonZero` tells whether a digit
// of the significand is not 0, `special` whether it is an infinity or a NaN.
size_t PatternLength(std::string_view text, bool& nonZero, bool& special) {
    size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    const std::string_view rest = text.substr(at);
    if (StartsWithWord(rest, "inf")) {
        special = true;
        return at + (StartsWithWord(rest, "infinity") ? 8 : 3);
    }
    if (StartsWithWord(rest, "nan")) {
        special = true;
        size_t end = at + 3;
        // "nan(chars)" when the parenthesis closes over letters, digits and underscores.
        if (end < text.size() && text[end] == '(') {
            size_t close = end + 1;
            while (close < text.size() && (std::isalnum(static_cast<unsigned char>(text[close])) || text[close] == '_'))
                ++close;
            if (close < text.size() && text[close] == ')') end = close + 1;
        }
        return end;
    }
    size_t digits = 0;
    while (at < text.size() && IsDigit(text[at])) {
        nonZero |= text[at] != '0';
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            nonZero |= text[at] != '0';
            ++at;
            ++digits;
        }
    }
    if (digits == 0) return 0;
    // An exponent counts only with a digit after its sign.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && IsDigit(text[exponent])) {
            while (exponent < text.size() && IsDigit(text[exponent])) ++exponent;
            at = exponent;
        }
    }
    return at;
}

template <typename T>
T ReadWithC(const std::string& text) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text.c_str(), nullptr);
    else return std::strtod(text.c_str(), nullptr);
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    bool nonZero = false;
    bool special = false;
    const size_t length = PatternLength(std::string_view(first, static_cast<size_t>(last - first)), nonZero, special);
    if (length == 0) return {first, std::errc::invalid_argument};
    // The C library rounds correctly, as from_chars does; it is given exactly the accepted text.
    const T read = ReadWithC<T>(std::string(first, length));
    if (!special && (std::isinf(read) || (read == 0 && nonZero))) return {first + length, std::errc::result_out_of_range};
    value = read;
    return {first + length, std::errc()};
}

template <typename T>
ShortestDigits Shortest(T value) {
    ShortestDigits result;
    result.negative = std::signbit(value);
    // fmt writes the shortest round-trip digits, in fixed or exponent form: "1234.5", "0.001", "1e+300".
    const std::string text = fmt::format("{}", std::fabs(value));
    const size_t e = text.find('e');
    const std::string_view significand = std::string_view(text).substr(0, e);
    int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    const size_t point = significand.find('.');
    const size_t whole = point == std::string_view::npos ? significand.size() : point;
    exponent += static_cast<int>(whole) - 1;
    for (const char c : significand) {
        if (c == '.') continue;
        if (c == '0' && result.digits.empty()) {
            --exponent;  // a leading zero: the first digit is further right
            continue;
        }
        result.digits += c;
    }
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    if (result.digits.empty()) {
        result.digits = "0";
        exponent = 0;
    }
    result.exponent = exponent;
    return result;
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

ShortestDigits ShortestDecimal(double value) { return Shortest(value); }
ShortestDigits ShortestDecimal(float value) { return Shortest(value); }

std::string ExactFixed(double value, int fraction) {
    // printf's %f is exact in both C libraries the game is built with (glibc and musl).
    const double magnitude = std::fabs(value);
    const int size = std::snprintf(nullptr, 0, "%.*f", fraction, magnitude);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", fraction, magnitude);
    text.resize(static_cast<size_t>(size));
    return text;
}

}  // namespace cascade
