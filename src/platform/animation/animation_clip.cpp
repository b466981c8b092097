/*
 * Turns authored animation text into tracks of keyframes, checks them, and works out a track's
 * value at a given time. Reading a track fills its fields through Describe, which leads to
 * ParseKeys and the text codecs, and ends with Problem, which rejects keys that do not suit the
 * property. Sample expands the authored numbers to a full four-component value before blending, so
 * neighbouring keys may be written with different counts.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cctype>

namespace cascade {
namespace {

std::string_view Trim(std::string_view text) {
    // std::isspace is undefined for negative values other than EOF, so a plain char is cast first;
    // the same goes for std::tolower below.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Calls `each` with every trimmed, non-empty piece of `text` between separators.
template <typename F>
void ForEachPiece(std::string_view text, char separator, F&& each) {
    // For "1, 2" the first round passes "1" and moves start to 2; the second passes "2" and moves
    // it to 5, past the length 4, which ends the loop. Empty pieces are dropped, so a doubled or
    // trailing separator is accepted.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = Trim(text.substr(start, end - start));
        if (!piece.empty()) each(piece);
        start = end + 1;
    }
}

struct CountRange {
    int min;
    int max;
    const char* text;
};

CountRange ValueCounts(TrackProperty property) {
    switch (property) {
        case TrackProperty::Position:
            return {2, 3, "2 or 3"};
        case TrackProperty::Scale:
            return {1, 3, "1 to 3"};
        case TrackProperty::Rotation:
            return {1, 1, "1"};
        case TrackProperty::Tint:
            return {3, 4, "3 or 4"};
        case TrackProperty::Active:
            return {1, 1, "1"};
    }
    return {1, 4, "1 to 4"};
}

// The parser finds properties by walking this list, so an enumerator missing here cannot be read
// from text even if PropertyName knows it.
constexpr TrackProperty kAllProperties[] = {TrackProperty::Position, TrackProperty::Scale,
                                            TrackProperty::Rotation, TrackProperty::Tint,
                                            TrackProperty::Active};

}  // namespace

// Numbers beyond the fourth are dropped without an error, whereas the text parser below throws for
// them.
KeyValue KeyValue::Of(std::initializer_list<float> values) {
    KeyValue value;
    for (const float v : values) {
        if (value.count == static_cast<int>(value.components.size())) break;
        value.components[static_cast<std::size_t>(value.count++)] = v;
    }
    return value;
}

const char* PropertyName(TrackProperty property) {
    switch (property) {
        case TrackProperty::Position:
            return "position";
        case TrackProperty::Scale:
            return "scale";
        case TrackProperty::Rotation:
            return "rotation";
        case TrackProperty::Tint:
            return "tint";
        case TrackProperty::Active:
            return "active";
    }
    return "?";
}

TrackProperty TextCodec<TrackProperty>::Parse(std::string_view text) {
    const std::string_view name = Trim(text);
    for (const TrackProperty property : kAllProperties)
        if (EqualsIgnoringCase(name, PropertyName(property))) return property;
    throw FieldError(
        fmt::format("\"{}\" is not a property (use position, scale, rotation, tint or active)", text));
}

WrapMode TextCodec<WrapMode>::Parse(std::string_view text) {
    const std::string_view name = Trim(text);
    if (name.empty() || EqualsIgnoringCase(name, "once")) return WrapMode::Once;
    if (EqualsIgnoringCase(name, "loop")) return WrapMode::Loop;
    throw FieldError(fmt::format("\"{}\" is not a wrap mode (use once or loop)", text));
}

KeyValue TextCodec<KeyValue>::Parse(std::string_view text) {
    KeyValue value;
    ForEachPiece(text, ',', [&](std::string_view piece) {
        if (value.count == static_cast<int>(value.components.size()))
            throw FieldError(fmt::format("\"{}\" has more than 4 numbers", text));
        value.components[static_cast<std::size_t>(value.count++)] = TextCodec<float>::Parse(piece);
    });
    if (value.count == 0) throw FieldError(fmt::format("\"{}\" has no numbers", text));
    return value;
}

std::string TextCodec<KeyValue>::Format(const KeyValue& value) {
    std::string out;
    for (int i = 0; i < value.count; ++i) {
        if (i > 0) out += ',';
        out += fmt::format("{}", value.components[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Splits at semicolons, then at the first colon of each entry: "0: 1; 0.15: 1.3" gives two keys
// with one number each. Equal times are allowed and make a jump; a step backwards throws. Empty
// text gives no keys and no error here, but Problem rejects such a track.
std::vector<Keyframe> ParseKeys(std::string_view text) {
    std::vector<Keyframe> keys;
    ForEachPiece(text, ';', [&](std::string_view entry) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos)
            throw FieldError(fmt::format("key \"{}\" has no time (write time: values)", entry));
        Keyframe key;
        key.time = TextCodec<float>::Parse(Trim(entry.substr(0, colon)));
        if (key.time < 0.0f) throw FieldError(fmt::format("key \"{}\" has a negative time", entry));
        if (!keys.empty() && key.time < keys.back().time)
            throw FieldError(fmt::format("key \"{}\" comes before the key at {} s (keep times ascending)",
                                         entry, keys.back().time));
        key.value = TextCodec<KeyValue>::Parse(entry.substr(colon + 1));
        keys.push_back(key);
    });
    return keys;
}

std::string FormatKeys(const std::vector<Keyframe>& keys) {
    std::string out;
    for (const Keyframe& key : keys) {
        if (!out.empty()) out += "; ";
        out += fmt::format("{}: {}", key.time, TextCodec<KeyValue>::Format(key.value));
    }
    return out;
}

// Fills in what was left out: scale "1.5" becomes 1.5, 1.5, 1.5, while scale "2,3" becomes 2, 3,
// 1. Components a property does not use are 0, and blending keeps them at 0.
TrackValue ExpandValue(TrackProperty property, const KeyValue& value) {
    const auto at = [&](int i, float fallback) {
        return i < value.count ? value.components[static_cast<std::size_t>(i)] : fallback;
    };
    switch (property) {
        case TrackProperty::Position:
            return {at(0, 0.0f), at(1, 0.0f), at(2, 0.0f), 0.0f};
        case TrackProperty::Scale:
            if (value.count == 1) return {at(0, 1.0f), at(0, 1.0f), at(0, 1.0f), 0.0f};
            return {at(0, 1.0f), at(1, 1.0f), at(2, 1.0f), 0.0f};
        case TrackProperty::Rotation:
            return {at(0, 0.0f), 0.0f, 0.0f, 0.0f};
        case TrackProperty::Tint:
            return {at(0, 1.0f), at(1, 1.0f), at(2, 1.0f), at(3, 1.0f)};
        case TrackProperty::Active:
            return {at(0, 1.0f), 0.0f, 0.0f, 0.0f};
    }
    return {};
}

// Finds the first key later than time and blends from the one before it. With scale keys "0: 1;
// 0.15: 1.3; 0.3: 0" and time 0.225, that is the third key; u is 0.075 / 0.15 = 0.5 and each axis
// gets 1.3 + (0 - 1.3) * 0.5 = 0.65.
TrackValue AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return ExpandValue(property, keys.front().value);
    // A linear scan: tracks have a handful of keys, and it stays safe for keys built out of order.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& next = keys[i];
        // A time equal to a key's own moves on to the next pair, so where two keys share a time
        // the later one's value applies from that moment.
        if (time >= next.time) continue;
        // Here previous.time <= time < next.time holds even for keys out of order, since the scan
        // has already passed previous; u therefore stays between 0 and 1.
        const Keyframe& previous = keys[i - 1];
        const TrackValue from = ExpandValue(property, previous.value);
        if (property == TrackProperty::Active || next.time <= previous.time) return from;
        const TrackValue to = ExpandValue(property, next.value);
        const float u = (time - previous.time) / (next.time - previous.time);
        TrackValue out{};
        // Rotation is blended as a plain number: halfway from 350 to 10 degrees is 180, not 0.
        for (std::size_t c = 0; c < out.size(); ++c) out[c] = from[c] + (to[c] - from[c]) * u;
        return out;
    }
    return ExpandValue(property, keys.back().value);
}

std::string AnimationTrack::Problem() const {
    const std::string where = fmt::format("track \"{}\" ({})", path, PropertyName(property));
    if (keys.empty()) return where + " has no keys";
    const CountRange counts = ValueCounts(property);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& key = keys[i];
        // ParseKeys already refuses this in authored text; the test covers keys built in code.
        if (i > 0 && key.time < keys[i - 1].time) return where + ": keys are not in ascending time order";
        if (key.value.count < counts.min || key.value.count > counts.max)
            return fmt::format("{}: the key at {} s has {} numbers, {} takes {}", where, key.time,
                               key.value.count, PropertyName(property), counts.text);
    }
    return {};
}

// A negative length counts as unset, like 0. A clip with neither a length nor keys lasts 0
// seconds.
float AnimationClip::Duration() const {
    if (length > 0.0f) return length;
    float last = 0.0f;
    for (const AnimationTrack& track : tracks)
        for (const Keyframe& key : track.keys) last = std::max(last, key.time);
    return last;
}

void Keyframe::Describe(StructFields<Keyframe>& fields) {
    fields.Add("time", &Keyframe::time).Add("value", &Keyframe::value);
}

// These are the authored attribute names, so renaming one changes what content must say.
void AnimationTrack::Describe(StructFields<AnimationTrack>& fields) {
    fields.Add("path", &AnimationTrack::path)
        .Add("property", &AnimationTrack::property)
        .Add("keys", &AnimationTrack::keys);
}

void AnimationClip::Describe(StructFields<AnimationClip>& fields) {
    fields.Add("name", &AnimationClip::name)
        .Add("length", &AnimationClip::length)
        .Add("wrap", &AnimationClip::wrap)
        .Add("tracks", &AnimationClip::tracks);
}

void FieldTraits<AnimationTrack>::Read(AnimationTrack& value, const FieldSource& source,
                                       const ReadContext& context) {
    StructFields<AnimationTrack> fields;
    AnimationTrack::Describe(fields);
    fields.Read(value, source.element, context);
    // Checked once all fields are in, because the allowed count of numbers depends on the property
    // and cannot be judged from the keys alone.
    if (const std::string problem = value.Problem(); !problem.empty()) throw FieldError(problem);
}

void FieldTraits<AnimationTrack>::Write(const AnimationTrack& value, FieldSink& sink) {
    StructFields<AnimationTrack> fields;
    AnimationTrack::Describe(fields);
    // Problem is not consulted here, so a track built in code is written as it stands, even one
    // that Read would refuse.
    fields.Write(value, sink.element.append_child(sink.name.c_str()));
}

}  // namespace cascade
