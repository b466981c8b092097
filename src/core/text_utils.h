// Text helpers of Utils: display names from class names, composite formatting, emptiness tests.
#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/number_text.h"

namespace cascade::Utils {

// The name without `prefix` (when not empty and the name starts with it) and without `suffix`
// (when not empty and the name ends with it); with addSpaces, a blank before every Latin capital
// letter that is not the first character. ("ColorCollectionGoal", "", "Goal", true) gives
// "Color Collection". Prefix and suffix that overlap leave the empty text.
std::string NameFormat(std::string_view name, std::string_view prefix, std::string_view suffix,
                       bool addSpaces);
// The name with a blank before every capital letter that is not the first character.
std::string NameFormat(std::string_view name);

inline bool IsNullOrEmpty(std::string_view text) {
    return text.empty();
}
inline bool IsNullOrEmpty(const std::string& text) {
    return text.empty();
}
inline bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}
inline bool IsNullOrEmpty(const std::string* text) {
    return text == nullptr || text->empty();
}
inline bool IsNullOrEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

// Replaces every occurrence of `placeholder` in `text` by `replacement` (exact, case-sensitive); a
// replacement that contains the placeholder is not replaced again.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view replacement);

// UTF-8 text by characters (code points), never by bytes: a cut never splits a character. Malformed
// bytes count as one character each.
std::size_t CharacterCount(std::string_view utf8);
// The first `maxCharacters` characters; a longer text ends in `ellipsis` within the same count.
std::string TruncateCharacters(std::string_view utf8, std::size_t maxCharacters, std::string_view ellipsis = "\u2026");
// Breaks the text at blanks into lines of at most `maxCharacters` characters each; a word longer than
// a line is cut at a character boundary. Existing line breaks are kept.
std::vector<std::string> WrapCharacters(std::string_view utf8, std::size_t maxCharacters);

// One value of composite formatting, keeping the kind that its format string applies to.
struct FormatArg {
    struct Floating {
        double value;
        bool single;
    };
    struct Signed {
        long long value;
        int bits;
    };
    struct Unsigned {
        unsigned long long value;
        int bits;
    };
    std::variant<std::string, Signed, Unsigned, Floating, bool> value;

    FormatArg(std::string text) : value(std::move(text)) {}  // NOLINT: implicit, built from any argument
    FormatArg(std::string_view text) : value(std::string(text)) {}         // NOLINT
    FormatArg(const char* text) : value(std::string(text ? text : "")) {}  // NOLINT
    FormatArg(char c) : value(std::string(1, c)) {}                        // NOLINT
    FormatArg(bool b) : value(b) {}                                        // NOLINT
    template <std::signed_integral T>
    FormatArg(T v) : value(Signed{v, static_cast<int>(sizeof(T) * 8)}) {}  // NOLINT
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T v)
        : value(Unsigned{v, static_cast<int>(sizeof(T) * 8)}) {}  // NOLINT
    template <std::floating_point T>
    FormatArg(T v) : value(Floating{static_cast<double>(v), std::same_as<T, float>}) {}  // NOLINT
    // Value types with a text form of their own (int2, area, ranges, colours).
    template <typename T>
    requires requires(const T& t) {
        { t.ToString() } -> std::convertible_to<std::string>;
    }
    FormatArg(const T& v) : value(std::string(v.ToString())) {}  // NOLINT

    // The value's text under a format string ("" for the default text).
    std::string Format(std::string_view format) const;
};

// Composite formatting: "{0}", "{1}", ... replaced by the values, with the optional parts
// "{index,alignment:format}" (a positive alignment pads on the left, a negative one on the right;
// formats as FormatNumber for numbers, ignored for texts) and "{{" / "}}" for literal braces.
// Booleans read "True"/"False". Malformed text or an index past the values throws FormatError.
std::string FormatText(std::string_view text, std::span<const FormatArg> values);
inline std::string FormatText(std::string_view text, const std::vector<std::string>& values) {
    const std::vector<FormatArg> args(values.begin(), values.end());
    return FormatText(text, std::span<const FormatArg>(args));
}
template <typename... Args>
std::string FormatText(std::string_view text, const Args&... values) {
    const FormatArg args[] = {FormatArg(values)..., FormatArg(std::string())};  // never empty
    return FormatText(text, std::span<const FormatArg>(args, sizeof...(Args)));
}

}  // namespace cascade::Utils
