/*
 * Stores JSON as variant-based values and converts them to and from text. Serialize walks a value
 * recursively through ValueWriter, all levels appending to one string. Deserialize runs a
 * recursive-descent Parser: PeekToken classifies what comes next without consuming it, and the
 * matching branch moves position_ past it. A nullopt from a nested value aborts the whole parse,
 * which Deserialize turns into a null value. Typed accessors do not throw on a mismatch; they give
 * a fallback or a shared empty container.
 */
#include "core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/float_chars.h"

namespace cascade {
namespace {

// One shared null lets the index operators return a reference even when there is no element to
// refer to.
const JsonValue& NullValue() {
    static const JsonValue null;
    return null;
}

// ---- Text encodings ----------------------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point at text[index] and advances index past it. A malformed sequence gives
// U+FFFD and is skipped up to the first byte that cannot belong to it.
char32_t DecodeUtf8(std::string_view text, size_t& index) {
    // Plain char may be signed, so without the cast bytes from 0x80 up could compare as negative.
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    // The range of the second byte excludes overlong forms, UTF-16 surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start two-byte forms of values below 0x80, so they fall through to
    // the malformed case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++index;
        return kReplacement;
    }
    size_t next = index + 1;
    for (int i = 1; i < length; ++i, ++next) {
        if (next >= text.size()) {
            index = next;
            return kReplacement;
        }
        const auto byte = static_cast<unsigned char>(text[next]);
        const bool valid = i == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
        if (!valid) {
            // The offending byte is not consumed, so the next call decodes it afresh: the bytes C3
            // 41 give U+FFFD and then "A".
            index = next;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte & 0x3F);
    }
    index = next;
    return code;
}

// Uses the shortest form that holds the code: up to 7, 11, 16 or 21 bits in one to four bytes. It
// does not check for surrogates; ParseString replaces or joins them before calling.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// ---- Writing -----------------------------------------------------------------------------------

void AppendEscapedUnit(char16_t unit, std::string& out) {
    switch (unit) {
        case u'"': out += "\\\""; return;
        case u'\\': out += "\\\\"; return;
        case u'\b': out += "\\b"; return;
        case u'\f': out += "\\f"; return;
        case u'\n': out += "\\n"; return;
        case u'\r': out += "\\r"; return;
        case u'\t': out += "\\t"; return;
        default: break;
    }
    // The named escapes above have already returned, so quotes and backslashes cannot reach this
    // branch unescaped.
    if (unit >= 32 && unit <= 126) {
        out += static_cast<char>(unit);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    // Takes the highest four bits first and keeps leading zeros, so 0xE9 is written with the
    // digits 00e9.
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Every character outside printable ASCII is escaped by its UTF-16 code units, so one above U+FFFF
// becomes two escaped surrogates, as other JSON readers expect.
void AppendString(std::string_view text, std::string& out) {
    out += '"';
    size_t index = 0;
    while (index < text.size()) {
        const char32_t code = DecodeUtf8(text, index);
        if (code < 0x10000) {
            AppendEscapedUnit(static_cast<char16_t>(code), out);
        } else {
            // U+1F600 leaves an offset of 0xF600; its upper ten bits are 0x3D and its lower ten
            // 0x200, giving D83D and DE00.
            const char32_t offset = code - 0x10000;
            AppendEscapedUnit(static_cast<char16_t>(0xD800 + (offset >> 10)), out);
            AppendEscapedUnit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)), out);
        }
    }
    out += '"';
}

template <typename Integer>
void AppendInteger(Integer value, std::string& out) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot run
    // out of room and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The shortest digits that read back to the same value, laid out like the default text of a C#
// double or float: fixed notation while the decimal exponent stays within the type's usual precision
// (15 digits for double, 7 for float, or more when the shortest digits need them) and above 1E-05;
// otherwise "d.dddE+XX" with a signed exponent of at least two digits.
template <typename Float>
void AppendFloat(Float value, int precision, std::string& out) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    const ShortestDigits shortest = ShortestDecimal(value);
    if (shortest.negative) out += '-';
    const std::string& digits = shortest.digits;
    const int exponent = shortest.exponent;

    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    // For a double, 1e15 has scale 16 and becomes "1E+15", while 0.0001 has scale -3 and stays in
    // fixed notation.
    if (scale > std::max(count, precision) || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        AppendInteger(magnitude, out);
    } else if (scale <= 0) {
        // Scale -3 puts three zeros between the point and the first digit: "0.0001".
        out += "0.";
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        // Whole values get trailing zeros but no point: digits "12" with scale 4 give "1200". Such
        // text is read back as an integer, which AsDouble still converts.
        out += digits;
        out.append(static_cast<size_t>(scale - count), '0');
    } else {
        // The point falls inside the digits: "125" with scale 2 gives "12.5".
        out.append(digits, 0, static_cast<size_t>(scale));
        out += '.';
        out.append(digits, static_cast<size_t>(scale));
    }
}

// Declared ahead because ValueWriter and this function call each other for nested arrays and
// objects.
void AppendValue(const JsonValue& value, std::string& out);

// Visit picks the overload by the stored type, so a new alternative in the value needs an overload
// here.
struct ValueWriter {
    std::string& out;

    void operator()(std::monostate) const { out += "null"; }
    void operator()(bool value) const { out += value ? "true" : "false"; }
    void operator()(int64_t value) const { AppendInteger(value, out); }
    void operator()(uint64_t value) const { AppendInteger(value, out); }
    void operator()(double value) const { AppendFloat(value, 15, out); }
    // Kept apart from double so that 0.1f is written as 0.1, not with the longer digits of its
    // value widened to double.
    void operator()(float value) const { AppendFloat(value, 7, out); }
    void operator()(const std::string& value) const { AppendString(value, out); }
    void operator()(const JsonArray& array) const {
        out += '[';
        for (size_t i = 0; i < array.size(); ++i) {
            if (i > 0) out += ',';
            AppendValue(array[i], out);
        }
        out += ']';
    }
    void operator()(const JsonObject& object) const {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : object) {
            if (!first) out += ',';
            first = false;
            AppendString(key, out);
            out += ':';
            AppendValue(value, out);
        }
        out += '}';
    }
};

void AppendValue(const JsonValue& value, std::string& out) { value.Visit(ValueWriter{out}); }

// ---- Reading helpers ---------------------------------------------------------------------------

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Marks a character that is no hexadecimal digit; ParseString rejects the text on it.
    return -1;
}

// Both number kinds read the whole word or read as 0, like a failed invariant-culture TryParse.
JsonValue ReadNumberWord(std::string_view word) {
    const char* const first = word.data();
    const char* const last = first + word.size();
    // The point alone decides the kind: "1.50" becomes a double, "42" an integer.
    if (word.find('.') != std::string_view::npos) {
        double value = 0.0;
        const auto result = FloatFromChars(first, last, value);
        return result.ec == std::errc() && result.ptr == last ? value : 0.0;
    }
    int64_t value = 0;
    const auto result = std::from_chars(first, last, value);
    // from_chars stops quietly at the first character it cannot use, so comparing the end pointer
    // is what turns "12ab" into 0 instead of 12.
    return result.ec == std::errc() && result.ptr == last ? value : int64_t{0};
}

}  // namespace

// ---- JsonObject --------------------------------------------------------------------------------

JsonObject::JsonObject(std::initializer_list<Entry> entries) {
    // Going through Set makes a repeated key keep its first position and take its last value.
    for (const auto& [key, value] : entries) Set(key, value);
}

void JsonObject::Set(std::string key, JsonValue value) {
    // An existing member is assigned in place, so its position and the index entry for it stay
    // valid.
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    // The index must copy the key before the next line moves it away. The size taken here is the
    // position the new entry is about to get.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

const JsonValue* JsonObject::Find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

JsonValue* JsonObject::Find(std::string_view key) {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

// Entries are compared in order, so objects with equal members in a different order are unequal.
// The index is derived from the entries and needs no comparison.
bool JsonObject::operator==(const JsonObject& other) const { return entries_ == other.entries_; }

// ---- JsonValue ---------------------------------------------------------------------------------

JsonValue::JsonValue(const char* text) {
    // A null pointer leaves the value as JSON null, while an empty text becomes an empty string.
    if (text) data_ = std::string(text);
}

JsonType JsonValue::Type() const {
    // These numbers follow the order of the alternatives in data_; reordering them there without
    // changing this switch would report wrong types. Both integer widths count as Int, and double
    // and float both as Double.
    switch (data_.index()) {
        case 0: return JsonType::Null;
        case 1: return JsonType::Bool;
        case 2:
        case 3: return JsonType::Int;
        case 4:
        case 5: return JsonType::Double;
        case 6: return JsonType::String;
        case 7: return JsonType::Array;
        default: return JsonType::Object;
    }
}

// Nothing is coerced: the number 1 or the text "true" gives the fallback.
bool JsonValue::AsBool(bool fallback) const {
    const bool* value = std::get_if<bool>(&data_);
    return value ? *value : fallback;
}

int64_t JsonValue::AsInt(int64_t fallback) const {
    if (const auto* value = std::get_if<int64_t>(&data_)) return *value;
    // An unsigned value matches neither branch and gives the fallback, since what is stored that
    // way lies above the int64_t range.
    if (IsDouble()) {
        // Truncation goes towards zero, so -2.7 becomes -2.
        const double value = std::trunc(AsDouble());
        // 2^63 is exact as a double; anything at or past it (or NaN) does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        if (value >= -kLimit && value < kLimit) return static_cast<int64_t>(value);
    }
    return fallback;
}

double JsonValue::AsDouble(double fallback) const {
    if (const auto* value = std::get_if<double>(&data_)) return *value;
    if (const auto* value = std::get_if<float>(&data_)) return *value;
    // Integers beyond 2^53 in magnitude may be rounded here, because a double cannot hold all of
    // them.
    if (const auto* value = std::get_if<int64_t>(&data_)) return static_cast<double>(*value);
    if (const auto* value = std::get_if<uint64_t>(&data_)) return static_cast<double>(*value);
    return fallback;
}

const std::string& JsonValue::AsString() const {
    // Static, so the returned reference stays valid after the call; AsArray and AsObject do the
    // same.
    static const std::string empty;
    const auto* value = std::get_if<std::string>(&data_);
    return value ? *value : empty;
}

const JsonArray& JsonValue::AsArray() const {
    static const JsonArray empty;
    const auto* value = std::get_if<JsonArray>(&data_);
    return value ? *value : empty;
}

const JsonObject& JsonValue::AsObject() const {
    static const JsonObject empty;
    const auto* value = std::get_if<JsonObject>(&data_);
    return value ? *value : empty;
}

size_t JsonValue::Size() const {
    if (const auto* array = std::get_if<JsonArray>(&data_)) return array->size();
    if (const auto* object = std::get_if<JsonObject>(&data_)) return object->Size();
    // Scalars have size 0, and so do strings, whatever their length.
    return 0;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    const auto* array = std::get_if<JsonArray>(&data_);
    // A wrong type or an index past the end gives the shared null, so chained lookups end in null
    // instead of failing.
    return array && index < array->size() ? (*array)[index] : NullValue();
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    const JsonValue* member = Find(key);
    return member ? *member : NullValue();
}

// Tells a missing key (nullptr) from a member stored as null, which operator[] cannot.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const auto* object = std::get_if<JsonObject>(&data_);
    return object ? object->Find(key) : nullptr;
}

void JsonValue::Set(std::string key, JsonValue value) {
    // Anything that is not an object is discarded first, so setting a member on a number or an
    // array replaces it. The new value is a parameter of its own and is not affected by this, even
    // when copied from this same value.
    if (!IsObject()) data_ = JsonObject();
    std::get<JsonObject>(data_).Set(std::move(key), std::move(value));
}

void JsonValue::Append(JsonValue value) {
    // As in Set, other content is dropped: appending to a string leaves an array with just the new
    // element.
    if (!IsArray()) data_ = JsonArray();
    std::get<JsonArray>(data_).push_back(std::move(value));
}

bool JsonValue::operator==(const JsonValue& other) const {
    const JsonType type = Type();
    // The integer 1 and the double 1.0 are therefore unequal, although AsDouble gives the same
    // number for both.
    if (type != other.Type()) return false;
    switch (type) {
        case JsonType::Null: return true;
        case JsonType::Bool: return AsBool() == other.AsBool();
        case JsonType::Int:
            // The two stored widths never overlap: uint64_t holds only values above the int64_t range.
            return data_ == other.data_;
        // Compares float and double by widened value: 0.5f equals 0.5, but 0.1f differs from 0.1,
        // and NaN does not equal itself.
        case JsonType::Double: return AsDouble() == other.AsDouble();
        case JsonType::String: return AsString() == other.AsString();
        case JsonType::Array: return AsArray() == other.AsArray();
        case JsonType::Object: return AsObject() == other.AsObject();
    }
    return false;
}

// ---- JSONUtility -------------------------------------------------------------------------------

std::string JSONUtility::Serialize(const JsonValue& value) {
    std::string out;
    AppendValue(value, out);
    return out;
}

JsonValue JSONUtility::Deserialize(std::optional<std::string_view> text) {
    if (!text) return {};
    Parser parser(*text);
    // Reads one value and stops; whatever follows it in the text is not looked at.
    std::optional<JsonValue> value = parser.ParseValue();
    return value ? std::move(*value) : JsonValue();
}

// ---- Parser ------------------------------------------------------------------------------------

using TOKEN = JSONUtility::Parser::TOKEN;

void JSONUtility::Parser::SkipWhiteSpace() {
    while (position_ < text_.size() && WHITE_SPACE.find(text_[position_]) != std::string_view::npos) {
        ++position_;
    }
}

std::string_view JSONUtility::Parser::PeekWord() const {
    // Works on a local end and leaves position_ alone, so callers decide whether to consume the
    // word.
    size_t end = position_;
    while (end < text_.size() && WORD_BREAK.find(text_[end]) == std::string_view::npos) ++end;
    return text_.substr(position_, end - position_);
}

TOKEN JSONUtility::Parser::PeekToken() {
    // White space is skipped for good, but the token itself stays, so peeking twice gives the same
    // answer. The parse methods rely on this and step over the opening character themselves.
    SkipWhiteSpace();
    if (position_ >= text_.size()) return TOKEN::NONE;
    switch (text_[position_]) {
        case '{': return TOKEN::CURLY_OPEN;
        case '}': return TOKEN::CURLY_CLOSE;
        case '[': return TOKEN::SQUARED_OPEN;
        case ']': return TOKEN::SQUARED_CLOSE;
        case ':': return TOKEN::COLON;
        case ',': return TOKEN::COMMA;
        case '"': return TOKEN::STRING;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return TOKEN::NUMBER;
        default: break;
    }
    // The whole word has to match, so a longer word that merely begins with "true" gives NONE, the
    // same result as the end of the text.
    const std::string_view word = PeekWord();
    if (word == "true") return TOKEN::TRUE;
    if (word == "false") return TOKEN::FALSE;
    if (word == "null") return TOKEN::NULL_;
    return TOKEN::NONE;
}

std::optional<JsonValue> JSONUtility::Parser::ParseValue(int depth) { return ParseByToken(PeekToken(), depth); }

std::optional<JsonValue> JSONUtility::Parser::ParseByToken(TOKEN token, int depth) {
    switch (token) {
        case TOKEN::STRING: {
            std::optional<std::string> text = ParseString();
            if (!text) return std::nullopt;
            return JsonValue(std::move(*text));
        }
        case TOKEN::NUMBER: return ParseNumber();
        // Only entering a container adds to the depth; siblings inside it share one level.
        case TOKEN::CURLY_OPEN: return ParseObject(depth + 1);
        case TOKEN::SQUARED_OPEN: return ParseArray(depth + 1);
        // PeekToken left position_ on the first letter, so the literal's length is stepped over
        // here.
        case TOKEN::TRUE: position_ += 4; return JsonValue(true);
        case TOKEN::FALSE: position_ += 5; return JsonValue(false);
        case TOKEN::NULL_: position_ += 4; return JsonValue();
        default: return std::nullopt;  // NONE, or punctuation where a value belongs
    }
}

std::optional<JsonValue> JSONUtility::Parser::ParseObject(int depth) {
    // Bounds the recursion, so extremely deep nesting fails as invalid text instead of using up
    // the stack.
    if (depth > MAX_DEPTH) return std::nullopt;
    ++position_;  // {
    JsonObject object;
    while (true) {
        switch (PeekToken()) {
            // Commas are skipped wherever a member could start, so repeated, leading and trailing
            // ones are accepted.
            case TOKEN::COMMA: ++position_; break;
            case TOKEN::CURLY_CLOSE: ++position_; return JsonValue(std::move(object));
            case TOKEN::STRING: {
                std::optional<std::string> key = ParseString();
                // PeekToken also moves past white space before the colon, which makes the single
                // step below land right behind it.
                if (!key || PeekToken() != TOKEN::COLON) return std::nullopt;
                ++position_;  // :
                std::optional<JsonValue> value = ParseValue(depth);
                if (!value) return std::nullopt;
                // A key given twice keeps its first position and takes the later value.
                object.Set(std::move(*key), std::move(*value));
                break;
            }
            // The end of the text also lands here, so an object without its closing brace is
            // invalid, whereas an unclosed string is accepted.
            default: return std::nullopt;
        }
    }
}

std::optional<JsonValue> JSONUtility::Parser::ParseArray(int depth) {
    if (depth > MAX_DEPTH) return std::nullopt;
    ++position_;  // [
    JsonArray array;
    while (true) {
        const TOKEN token = PeekToken();
        switch (token) {
            case TOKEN::COMMA: ++position_; break;
            case TOKEN::SQUARED_CLOSE: ++position_; return JsonValue(std::move(array));
            default: {
                // Passes on the token already peeked. The end of the text, a colon or a stray
                // closing brace gives nullopt there and fails the array.
                std::optional<JsonValue> value = ParseByToken(token, depth);
                if (!value) return std::nullopt;
                array.push_back(std::move(*value));
                break;
            }
        }
    }
}

// A surrogate pair written as two \u escapes becomes one code point; a surrogate without its
// partner becomes U+FFFD. An unknown escape, or \u without four hexadecimal digits, makes the text
// invalid; the end of the text ends the string.
std::optional<std::string> JSONUtility::Parser::ParseString() {
    ++position_;  // opening quote
    std::string text;
    // A high surrogate waiting for its partner, or 0 for none; 0 is free for that because high
    // surrogates start at 0xD800.
    char32_t pendingHigh = 0;
    const auto flushPending = [&] {
        if (pendingHigh) AppendUtf8(kReplacement, text);
        pendingHigh = 0;
    };
    while (position_ < text_.size()) {
        const char c = text_[position_++];
        if (c == '"') break;
        if (c != '\\') {
            // The replacement must go out before the next character, or it would end up behind it.
            flushPending();
            // Bytes are copied as they come. Multi-byte UTF-8 passes through intact, since none of
            // its bytes can equal a quote or a backslash.
            text += c;
            continue;
        }
        // A backslash as the last character is dropped, and the string ends with what was read so
        // far.
        if (position_ >= text_.size()) break;
        const char escape = text_[position_++];
        if (escape != 'u') {
            flushPending();
            switch (escape) {
                case '"': text += '"'; break;
                case '\\': text += '\\'; break;
                case '/': text += '/'; break;
                case 'b': text += '\b'; break;
                case 'f': text += '\f'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                default: return std::nullopt;
            }
            continue;
        }
        // position_ never exceeds the size, so the subtraction cannot wrap. A cut-off escape is
        // dropped together with the rest of the text.
        if (text_.size() - position_ < 4) {
            position_ = text_.size();
            break;
        }
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(text_[position_++]);
            if (digit < 0) return std::nullopt;
            unit = (unit << 4) | static_cast<char32_t>(digit);
        }
        if (pendingHigh && IsLowSurrogate(unit)) {
            // D83D and DE00 contribute 0xF400 and 0x200, which with 0x10000 make U+1F600.
            AppendUtf8(0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00), text);
            pendingHigh = 0;
            continue;
        }
        // Reached when no pair was formed: of two high surrogates in a row, the first becomes
        // U+FFFD and the second waits in its place.
        flushPending();
        if (IsHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            AppendUtf8(IsLowSurrogate(unit) ? kReplacement : unit, text);
        }
    }
    // Covers a high surrogate that was the last thing before the closing quote or the end of the
    // text.
    flushPending();
    return text;
}

JsonValue JSONUtility::Parser::ParseNumber() {
    const std::string_view word = PeekWord();
    // The whole word is consumed even if it is malformed, so it yields 0 and parsing goes on
    // behind it.
    position_ += word.size();
    return ReadNumberWord(word);
}

}  // namespace cascade
