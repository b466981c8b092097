#include "core/ranges.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "core/errors.h"
#include "core/number_text.h"
#include "platform/float_chars.h"
#include "platform/math.h"

namespace cascade {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Finds the first "(" A "," B ")" where A and B are the whole texts between the delimiters and
// both satisfy `accepts`. The groups of both patterns hold neither ',' nor ')', so a match at a
// given '(' can only end at the first ',' and then the first ')': one pass per start suffices.
template <typename Accepts>
std::optional<std::pair<std::string_view, std::string_view>> FindPair(std::string_view s, Accepts accepts) {
    for (size_t start = s.find('('); start != std::string_view::npos; start = s.find('(', start + 1)) {
        size_t i = start + 1;
        const size_t aBegin = i;
        while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) ++i;
        if (i >= s.size() || s[i] != ',') continue;
        const std::string_view a = s.substr(aBegin, i - aBegin);
        const size_t bBegin = ++i;
        while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) ++i;
        if (i >= s.size() || s[i] != ')') continue;
        const std::string_view b = s.substr(bBegin, i - bBegin);
        if (accepts(a) && accepts(b)) return std::pair{a, b};
    }
    return std::nullopt;
}

// "\d+"
bool IsUnsignedInt(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// "\d*\.?\d+": digits, or digits then a point then at least one digit.
bool IsUnsignedDecimal(std::string_view t) {
    const size_t point = t.find('.');
    if (point == std::string_view::npos) return IsUnsignedInt(t);
    const std::string_view whole = t.substr(0, point);
    return (whole.empty() || IsUnsignedInt(whole)) && IsUnsignedInt(t.substr(point + 1));
}

int ToInt(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return value;
}

float ToFloat(std::string_view digits) {
    float value = 0.0f;
    const auto [end, error] = FloatFromChars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a float: huge values read as infinity, tiny ones as zero.
        const bool huge = digits.substr(0, digits.find('.')).find_first_not_of('0') != std::string_view::npos;
        return huge ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return value;
}

}  // namespace

int IntRange::Lerp(float t) const {
    const float a = static_cast<float>(min);
    const float b = static_cast<float>(max);
    const double rounded = std::nearbyint(a + (b - a) * Clamp01(t));  // nearest, ties to even
    // Bounds beyond 2^24 are not exact in float; keep the result a valid int regardless.
    if (rounded >= 2147483647.0) return std::numeric_limits<int>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

std::string IntRange::ToString() const {
    return "(" + std::to_string(min) + "," + std::to_string(max) + ")";
}

IntRange IntRange::Parse(std::string_view text) {
    if (const auto found = FindPair(text, IsUnsignedInt)) return {ToInt(found->first), ToInt(found->second)};
    throw FormatError("Can't to parse \"" + std::string(text) +
                      "\" to IntRange format. It must have next format: (int,int)");
}

float FloatRange::Lerp(float t) const {
    return min + (max - min) * Clamp01(t);
}

std::string FloatRange::ToString() const {
    return "(" + ToInvariantString(min) + "," + ToInvariantString(max) + ")";
}

FloatRange FloatRange::Parse(std::string_view text) {
    if (const auto found = FindPair(text, IsUnsignedDecimal))
        return {ToFloat(found->first), ToFloat(found->second)};
    throw FormatError("Can't to parse \"" + std::string(text) +
                      "\" to FloatRange format. It must have next format: (float,float)");
}

std::ostream& operator<<(std::ostream& out, const IntRange& value) {
    return out << value.ToString();
}
std::ostream& operator<<(std::ostream& out, const FloatRange& value) {
    return out << value.ToString();
}

}  // namespace cascade
