// The game's own JSON reader and writer, and the untyped value tree they work on. The profile's JSON
// form and friends' profiles go through it. Writing is compact and escapes every non-ASCII character;
// reading is lenient (stray commas are skipped, text after the first value is ignored) and answers
// nothing (a null value) for text that is not a well-formed value.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace cascade {

class JsonValue;
using JsonArray = std::vector<JsonValue>;

// A map from text to value that keeps its keys in first-insertion order; setting a key that is
// already there replaces the value in place.
class JsonObject {
public:
    using Entry = std::pair<std::string, JsonValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    JsonObject() = default;
    JsonObject(std::initializer_list<Entry> entries);

    void Set(std::string key, JsonValue value);
    const JsonValue* Find(std::string_view key) const;  // nullptr when absent
    JsonValue* Find(std::string_view key);

    size_t Size() const;
    bool Empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Same entries in the same order.
    bool operator==(const JsonObject& other) const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Entry> entries_;
    // Position of each key in entries_, so that a text with many keys does not read in quadratic time.
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

enum class JsonType { Null, Bool, Int, Double, String, Array, Object };

// Integer widths that become JSON numbers. Character types are left out: a char is a one-letter text.
template <typename T>
concept JsonInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                      !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                      !std::same_as<T, char32_t>;

// One JSON value: nothing, a bool, a number (64-bit integer or float), a UTF-8 text, an array or an
// object. Accessors never throw: asking for the wrong kind gives the fallback (or an empty/null value).
class JsonValue {
public:
    JsonValue() = default;
    JsonValue(std::nullptr_t) {}                   // NOLINT: null reads like null
    JsonValue(bool value) : data_(value) {}         // NOLINT: implicit on purpose, values build trees
    template <JsonInteger T>
    JsonValue(T value) {  // NOLINT
        constexpr auto kInt64Max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        if (std::is_signed_v<T> || static_cast<uint64_t>(value) <= kInt64Max) {
            data_ = static_cast<int64_t>(value);
        } else {
            data_ = static_cast<uint64_t>(value);
        }
    }
    JsonValue(float value) : data_(value) {}        // NOLINT: written with single-precision digits
    JsonValue(double value) : data_(value) {}       // NOLINT
    JsonValue(char letter) : data_(std::string(1, letter)) {}  // NOLINT
    JsonValue(const char* text);                    // NOLINT: nullptr gives null
    JsonValue(std::string_view text) : data_(std::string(text)) {}  // NOLINT
    JsonValue(std::string text) : data_(std::move(text)) {}        // NOLINT
    JsonValue(JsonArray array) : data_(std::move(array)) {}        // NOLINT
    JsonValue(JsonObject object) : data_(std::move(object)) {}     // NOLINT

    template <typename T>
    JsonValue(const std::vector<T>& items) {  // NOLINT
        JsonArray array;
        array.reserve(items.size());
        for (const auto& item : items) array.emplace_back(item);
        data_ = std::move(array);
    }

    // Keys are written as their text: strings as they are, integers in decimal.
    template <typename K, typename V>
    JsonValue(const std::map<K, V>& map) {  // NOLINT
        JsonObject object;
        for (const auto& [key, value] : map) object.Set(KeyText(key), JsonValue(value));
        data_ = std::move(object);
    }

    // A pointer of any other type would silently turn into a bool.
    template <typename T>
        requires(!std::same_as<std::remove_cv_t<T>, char>)
    JsonValue(const T*) = delete;

    JsonType Type() const;
    bool IsNull() const { return Type() == JsonType::Null; }
    bool IsBool() const { return Type() == JsonType::Bool; }
    bool IsInt() const { return Type() == JsonType::Int; }
    bool IsDouble() const { return Type() == JsonType::Double; }
    bool IsNumber() const { return IsInt() || IsDouble(); }
    bool IsString() const { return Type() == JsonType::String; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsObject() const { return Type() == JsonType::Object; }

    bool AsBool(bool fallback = false) const;
    // An integer as it is; a float truncated toward zero when it fits in 64 bits.
    int64_t AsInt(int64_t fallback = 0) const;
    // Any number.
    double AsDouble(double fallback = 0.0) const;
    const std::string& AsString() const;  // empty when not a text
    const JsonArray& AsArray() const;     // empty when not an array
    const JsonObject& AsObject() const;   // empty when not an object

    // Elements of an array or entries of an object; 0 for anything else.
    size_t Size() const;
    // The element, or a null value when out of range or not an array.
    const JsonValue& operator[](size_t index) const;
    // The member, or a null value when absent or not an object.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue* Find(std::string_view key) const;  // nullptr when absent or not an object

    // Building in place: each turns this value into an object (array) first if it is not one.
    void Set(std::string key, JsonValue value);
    void Append(JsonValue value);

    // Same kind and same content. Numbers of one kind compare by value, whatever width built them.
    bool operator==(const JsonValue& other) const;

    // Calls visitor with the stored alternative: std::monostate, bool, int64_t, uint64_t (only for
    // values above the int64_t range), double, float, std::string, JsonArray or JsonObject.
    template <typename Visitor>
    decltype(auto) Visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), data_);
    }

private:
    template <typename K>
    static std::string KeyText(const K& key) {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            return std::string(std::string_view(key));
        } else {
            static_assert(JsonInteger<K>, "map keys must be texts or integers");
            return std::to_string(key);
        }
    }

    std::variant<std::monostate, bool, int64_t, uint64_t, double, float, std::string, JsonArray, JsonObject>
        data_;
};

inline size_t JsonObject::Size() const { return entries_.size(); }
inline bool JsonObject::Empty() const { return entries_.empty(); }
inline JsonObject::const_iterator JsonObject::begin() const { return entries_.begin(); }
inline JsonObject::const_iterator JsonObject::end() const { return entries_.end(); }

class JSONUtility {
public:
    // The value as compact JSON text: no blanks or line breaks anywhere.
    static std::string Serialize(const JsonValue& value);
    // Null for absent text, and for text that is not a well-formed value.
    static JsonValue Deserialize(std::optional<std::string_view> text);

    // The reader: recursive descent over the text with one token of look-ahead.
    class Parser {
    public:
        // NULL_ because NULL is a standard macro.
        enum class TOKEN {
            NONE = 0,
            CURLY_OPEN = 1,
            CURLY_CLOSE = 2,
            SQUARED_OPEN = 3,
            SQUARED_CLOSE = 4,
            COLON = 5,
            COMMA = 6,
            STRING = 7,
            NUMBER = 8,
            TRUE = 9,
            FALSE = 10,
            NULL_ = 11,
        };

        static constexpr std::string_view WHITE_SPACE = " \t\n\r";
        // The characters that end a bare word.
        static constexpr std::string_view WORD_BREAK = " \t\n\r{}[],:";
        // Deeper arrays and objects read as nothing, so a hostile text cannot exhaust the stack.
        static constexpr int MAX_DEPTH = 512;

        explicit Parser(std::string_view text) : text_(text) {}

        // Skips white space and tells the kind of the token ahead without consuming it.
        TOKEN PeekToken();
        // Reads one value; nullopt when the text ahead is not a well-formed value.
        std::optional<JsonValue> ParseValue() { return ParseValue(0); }

    private:
        std::optional<JsonValue> ParseValue(int depth);
        std::optional<JsonValue> ParseByToken(TOKEN token, int depth);
        std::optional<JsonValue> ParseObject(int depth);
        std::optional<JsonValue> ParseArray(int depth);
        std::optional<std::string> ParseString();
        JsonValue ParseNumber();
        std::string_view PeekWord() const;
        void SkipWhiteSpace();

        std::string_view text_;
        size_t position_ = 0;
    };
};

}  // namespace cascade
