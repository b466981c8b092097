#include "core/int2.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "core/errors.h"

namespace cascade {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Matches "-?\d+" at i; returns the end of the match, or npos.
size_t MatchSignedInt(std::string_view s, size_t i) {
    if (i < s.size() && s[i] == '-') ++i;
    const size_t digits = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i > digits ? i : std::string_view::npos;
}

int ToInt(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return value;
}

// The pattern "\((-?\d+)\,\s*(-?\d+)\)" tried at position `start`. Scanned by hand: every part is
// deterministic (no part can match a character the next needs), so one pass per start suffices.
std::optional<int2> MatchAt(std::string_view s, size_t start) {
    if (s[start] != '(') return std::nullopt;
    const size_t xBegin = start + 1;
    const size_t xEnd = MatchSignedInt(s, xBegin);
    if (xEnd == std::string_view::npos || xEnd >= s.size() || s[xEnd] != ',') return std::nullopt;
    size_t yBegin = xEnd + 1;
    while (yBegin < s.size() && IsSpace(s[yBegin])) ++yBegin;
    const size_t yEnd = MatchSignedInt(s, yBegin);
    if (yEnd == std::string_view::npos || yEnd >= s.size() || s[yEnd] != ')') return std::nullopt;
    return int2(ToInt(s.substr(xBegin, xEnd - xBegin)), ToInt(s.substr(yBegin, yEnd - yBegin)));
}

}  // namespace

std::string int2::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int2 int2::Parse(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (const std::optional<int2> found = MatchAt(text, i)) return *found;
    }
    throw FormatError("Can't to parse \"" + std::string(text) +
                      "\" to int2 format. It must have next format: (int,int)");
}

std::ostream& operator<<(std::ostream& out, int2 value) {
    return out << value.ToString();
}

}  // namespace cascade
