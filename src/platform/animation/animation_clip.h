// AnimationClip: named, keyframed changes of a node tree over time, played by a ClipPlayer.
//
// A clip has tracks; a track drives one property of one node, found by a path relative to the
// animated node ("" is the node itself, "Picture/Glow" a descendant). Between keyframes values are
// interpolated linearly; the active flag steps (each key holds until the next). Before the first
// key a track holds the first value, after the last key the last.
//
// Authored form (inside a ClipPlayer's element; one <item> per clip and per track):
//
//   <part class="ClipPlayer" ignoreTimeScale="0">
//     <clips>
//       <item name="Destroying" length="0.3" wrap="once">
//         <tracks>
//           <item path="" property="scale" keys="0: 1; 0.15: 1.3; 0.3: 0"/>
//           <item path="Picture/Glow" property="tint" keys="0: 1,1,1,1; 0.3: 1,1,1,0"/>
//           <item path="Picture/Glow" property="active" keys="0: 1; 0.3: 0"/>
//         </tracks>
//       </item>
//     </clips>
//   </part>
//
//   name     the clip's name, used by Play("Destroying")
//   length   seconds; 0 or absent: the time of the last key of any track
//   wrap     "once" (default; the clip ends at its length) or "loop" (it never ends by itself)
//   property "position", "scale", "rotation", "tint" or "active"
//   keys     "time: values; time: values; ..." with times in seconds, ascending. Values per property:
//              position  x,y or x,y,z (z = 0)
//              scale     s (uniform), x,y (z = 1) or x,y,z
//              rotation  degrees about z
//              tint      r,g,b or r,g,b,a (a = 1), channels 0..1; sets every ITintable part of the node
//              active    1 or 0
//
// Malformed keys, an unknown property or a value count that does not fit the property are a
// FieldError when the content is read.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/field_traits.h"

namespace cascade {

enum class TrackProperty { Position, Scale, Rotation, Tint, Active };
enum class WrapMode { Once, Loop };

// A keyframe's value as authored: one to four numbers, read according to the track's property.
struct KeyValue {
    std::array<float, 4> components{};
    int count = 0;

    static KeyValue Of(std::initializer_list<float> values);
    bool operator==(const KeyValue&) const = default;
};

struct Keyframe {
    float time = 0.0f;
    KeyValue value;

    bool operator==(const Keyframe&) const = default;
    static void Describe(StructFields<Keyframe>& fields);
};

// A property's full value: x,y,z for position and scale, degrees in [0] for rotation, r,g,b,a for
// tint, 1 or 0 in [0] for active.
using TrackValue = std::array<float, 4>;

struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;

    // The value at `time` seconds into the clip (see the top of this file); zeros without keys.
    TrackValue Sample(float time) const;
    // Why the track cannot be played as authored, or empty when it can.
    std::string Problem() const;

    bool operator==(const AnimationTrack&) const = default;
    static void Describe(StructFields<AnimationTrack>& fields);
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    // Seconds the clip lasts: `length` when set, else the time of its last key.
    float Duration() const;

    bool operator==(const AnimationClip&) const = default;
    static void Describe(StructFields<AnimationClip>& fields);
};

// The authored keys text "0: 1,1; 0.5: 2,2" and back. Parsing throws FieldError.
std::vector<Keyframe> ParseKeys(std::string_view text);
std::string FormatKeys(const std::vector<Keyframe>& keys);

// A keyframe value expanded to its property's full value (missing components take the defaults).
TrackValue ExpandValue(TrackProperty property, const KeyValue& value);

const char* PropertyName(TrackProperty property);

template <>
struct TextCodec<TrackProperty> {
    static TrackProperty Parse(std::string_view text);
    static std::string Format(TrackProperty property) { return PropertyName(property); }
};

template <>
struct TextCodec<WrapMode> {
    static WrapMode Parse(std::string_view text);
    static std::string Format(WrapMode wrap) { return wrap == WrapMode::Loop ? "loop" : "once"; }
};

template <>
struct TextCodec<KeyValue> {
    static KeyValue Parse(std::string_view text);
    static std::string Format(const KeyValue& value);
};

// Keys are one compact attribute text rather than a list of elements: a clip stays readable.
template <>
struct FieldTraits<std::vector<Keyframe>> {
    static void Copy(const std::vector<Keyframe>& from, std::vector<Keyframe>& to, const CopyContext&) {
        to = from;
    }
    static void Read(std::vector<Keyframe>& value, const FieldSource& source, const ReadContext&) {
        if (source.text)
            value = ParseKeys(*source.text);
        else if (source.element)
            value = ParseKeys(source.element.text().get());
    }
    static void Write(const std::vector<Keyframe>& value, FieldSink& sink) {
        sink.element.append_attribute(sink.name.c_str()) = FormatKeys(value).c_str();
    }
    static bool Remaps() { return false; }
    static constexpr bool kIsScalar = true;
};

// Tracks are checked as they are read, so a bad clip fails at load time and names its problem.
template <>
struct FieldTraits<AnimationTrack> {
    static void Copy(const AnimationTrack& from, AnimationTrack& to, const CopyContext&) { to = from; }
    static void Read(AnimationTrack& value, const FieldSource& source, const ReadContext& context);
    static void Write(const AnimationTrack& value, FieldSink& sink);
    static bool Remaps() { return false; }
    static constexpr bool kIsScalar = false;
};

// A player's clips. They are read with the content and never changed by playing, so every copy of
// a prototype (a chip made in a cascade) shares one list instead of copying every clip, track and
// key; a change through push_back or assignment gives that player a list of its own.
class ClipList {
public:
    using const_iterator = std::vector<AnimationClip>::const_iterator;

    ClipList() = default;
    ClipList(std::initializer_list<AnimationClip> clips) { *this = std::vector<AnimationClip>(clips); }
    ClipList& operator=(std::vector<AnimationClip> clips) {
        list_ = clips.empty() ? nullptr : std::make_shared<const std::vector<AnimationClip>>(std::move(clips));
        return *this;
    }
    ClipList& operator=(std::initializer_list<AnimationClip> clips) { return *this = std::vector<AnimationClip>(clips); }

    bool empty() const { return !list_ || list_->empty(); }
    std::size_t size() const { return list_ ? list_->size() : 0; }
    const AnimationClip& front() const { return list_->front(); }
    const AnimationClip& operator[](std::size_t i) const { return (*list_)[i]; }
    const AnimationClip* data() const { return list_ ? list_->data() : nullptr; }
    const_iterator begin() const { return list_ ? list_->begin() : Empty().begin(); }
    const_iterator end() const { return list_ ? list_->end() : Empty().end(); }
    const std::vector<AnimationClip>& all() const { return list_ ? *list_ : Empty(); }

    void push_back(AnimationClip clip) {
        std::vector<AnimationClip> copy = all();
        copy.push_back(std::move(clip));
        *this = std::move(copy);
    }
    // Whether two lists are one (a copy that has not been changed).
    bool SharesWith(const ClipList& other) const { return list_ && list_ == other.list_; }

private:
    static const std::vector<AnimationClip>& Empty() {
        static const std::vector<AnimationClip> none;
        return none;
    }
    std::shared_ptr<const std::vector<AnimationClip>> list_;
};

template <>
struct FieldTraits<ClipList> {
    static void Copy(const ClipList& from, ClipList& to, const CopyContext&) { to = from; }
    static void Read(ClipList& value, const FieldSource& source, const ReadContext& context) {
        std::vector<AnimationClip> clips;
        FieldTraits<std::vector<AnimationClip>>::Read(clips, source, context);
        value = std::move(clips);
    }
    static void Write(const ClipList& value, FieldSink& sink) {
        FieldTraits<std::vector<AnimationClip>>::Write(value.all(), sink);
    }
    static bool Remaps() { return false; }
    static constexpr bool kIsScalar = false;
};

}  // namespace cascade
