// How each kind of authored field is copied, read from its authored text or element, and written.
// Scalars are authored as attribute texts; lists as child elements, one "item" per entry.
#pragma once

#include <charconv>
#include <algorithm>
#include <functional>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/float_chars.h"
#include "platform/math.h"
#include "platform/scene/handle.h"

namespace cascade {

class Node;

// Maps every object of a copied tree to its copy, so references inside the tree follow the copy.
struct CopyContext {
    // Each object of the source tree and its copy, gathered while the tree is copied; the lookups
    // come after that, so the list is sorted once then and searched (a copy of a prototype is made
    // whenever a piece is born, so no per-entry allocation).
    void Add(const Object* from, Object* to) {
        remap_.emplace_back(from, to);
        sorted_ = false;
    }
    Object* Map(const Object* from) const {
        if (!sorted_) {
            std::sort(remap_.begin(), remap_.end(),
                      [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
            sorted_ = true;
        }
        const auto it = std::lower_bound(remap_.begin(), remap_.end(), std::pair<const Object*, Object*>(from, nullptr),
                                         [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
        return it != remap_.end() && it->first == from ? it->second : const_cast<Object*>(from);
    }

private:
    mutable std::vector<std::pair<const Object*, Object*>> remap_;
    mutable bool sorted_ = true;
};

// A field's authored form: the attribute text for scalars, the element for compound values.
struct FieldSource {
    std::optional<std::string_view> text;
    pugi::xml_node element;
};

struct FieldSink {
    pugi::xml_node element;  // the part's element
    std::string name;        // the field's name
};

// Resolves references while reading a prototype: a node of the tree being read by path, or another
// prototype by name.
struct ReadContext {
    std::function<Node*(std::string_view reference)> resolve;
};

// The first part on the node that `accepts`, or nullptr (kept out of line: Node is incomplete here).
Object* FindPartOn(Node* node, bool (*accepts)(const Object*));

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text forms of scalar values: numbers in the invariant culture, booleans as 1/0 (true/false read too).
template <typename T, typename Enable = void>
struct TextCodec;

template <>
struct TextCodec<bool> {
    static bool Parse(std::string_view text) {
        if (text == "1" || text == "true" || text == "True") return true;
        if (text == "0" || text == "false" || text == "False" || text.empty()) return false;
        throw FieldError(fmt::format("\"{}\" is not a boolean (use 1 or 0)", text));
    }
    static std::string Format(bool v) { return v ? "1" : "0"; }
};

template <typename T>
struct TextCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Parse(std::string_view text) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        T value{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            throw FieldError(fmt::format("\"{}\" is not an integer", text));
        return value;
    }
    static std::string Format(T v) { return std::to_string(v); }
};

template <typename T>
struct TextCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Parse(std::string_view text) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        T value{};
        const auto [end, ec] = FloatFromChars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            throw FieldError(fmt::format("\"{}\" is not a number", text));
        return value;
    }
    static std::string Format(T v) { return fmt::format("{}", v); }
};

template <typename T>
struct TextCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T Parse(std::string_view text) {
        return static_cast<T>(TextCodec<std::underlying_type_t<T>>::Parse(text));
    }
    static std::string Format(T v) { return std::to_string(static_cast<std::underlying_type_t<T>>(v)); }
};

template <>
struct TextCodec<std::string> {
    static std::string Parse(std::string_view text) { return std::string(text); }
    static std::string Format(const std::string& v) { return v; }
};

// Vectors and colours as comma-separated components: "1,2" "1,2,3" "1,0.5,0,1".
std::vector<float> ParseFloatList(std::string_view text, std::size_t minCount, std::size_t maxCount);

template <>
struct TextCodec<Vector2> {
    static Vector2 Parse(std::string_view text) {
        const auto v = ParseFloatList(text, 2, 2);
        return {v[0], v[1]};
    }
    static std::string Format(Vector2 v) { return fmt::format("{},{}", v.x, v.y); }
};

template <>
struct TextCodec<Vector3> {
    static Vector3 Parse(std::string_view text) {
        const auto v = ParseFloatList(text, 2, 3);
        return {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
    }
    static std::string Format(Vector3 v) { return fmt::format("{},{},{}", v.x, v.y, v.z); }
};

template <>
struct TextCodec<Color> {
    static Color Parse(std::string_view text) {
        const auto v = ParseFloatList(text, 3, 4);
        return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
    }
    static std::string Format(Color c) { return fmt::format("{},{},{},{}", c.r, c.g, c.b, c.a); }
};

// Rectangles as "x,y,width,height".
template <>
struct TextCodec<Rect> {
    static Rect Parse(std::string_view text) {
        const auto v = ParseFloatList(text, 4, 4);
        return {v[0], v[1], v[2], v[3]};
    }
    static std::string Format(Rect r) { return fmt::format("{},{},{},{}", r.x, r.y, r.width, r.height); }
};

template <typename T, typename = void>
struct HasTextCodec : std::false_type {};
template <typename T>
struct HasTextCodec<T, std::void_t<decltype(TextCodec<T>::Parse(std::string_view{}))>> : std::true_type {};

// Structs authored as elements describe their fields with `static void Describe(StructFields<S>&)`.
template <typename S>
class StructFields;

template <typename T, typename = void>
struct HasDescribe : std::false_type {};
template <typename T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<StructFields<T>&>()))>> : std::true_type {};

// A described struct's field table, built once: it depends only on the type.
template <typename T>
const StructFields<T>& DescribedFields();

template <typename T, typename Enable = void>
struct FieldTraits;

// Whether copying a field of type T may have to point a reference into the copied tree; a type
// whose traits do not say is treated as one that may.
template <typename T, typename = void>
struct HasRemaps : std::false_type {};
template <typename T>
struct HasRemaps<T, std::void_t<decltype(FieldTraits<T>::Remaps())>> : std::true_type {};
template <typename T>
bool FieldRemaps() {
    if constexpr (HasRemaps<T>::value) return FieldTraits<T>::Remaps();
    else return true;
}

template <typename T, typename Enable>
struct FieldTraits {
    // Described structs copy field by field when they hold references, so those follow a copied tree.
    static void Copy(const T& from, T& to, const CopyContext& context) {
        if constexpr (HasDescribe<T>::value) {
            to = from;
            const StructFields<T>& fields = DescribedFields<T>();
            if (fields.remaps()) fields.Copy(from, to, context);
        } else {
            (void)context;
            to = from;
        }
    }

    static void Read(T& value, const FieldSource& source, const ReadContext& context) {
        if constexpr (HasTextCodec<T>::value) {
            (void)context;
            if (source.text) value = TextCodec<T>::Parse(*source.text);
            else if (source.element) value = TextCodec<T>::Parse(source.element.text().get());
        } else if constexpr (HasDescribe<T>::value) {
            const StructFields<T>& fields = DescribedFields<T>();
            fields.Read(value, source.element, context);
        } else {
            static_assert(HasTextCodec<T>::value, "this field type has no authored form");
        }
    }

    static void Write(const T& value, FieldSink& sink) {
        if constexpr (HasTextCodec<T>::value) {
            sink.element.append_attribute(sink.name.c_str()) = TextCodec<T>::Format(value).c_str();
        } else if constexpr (HasDescribe<T>::value) {
            const StructFields<T>& fields = DescribedFields<T>();
            fields.Write(value, sink.element.append_child(sink.name.c_str()));
        }
    }

    static bool Remaps() {
        if constexpr (HasDescribe<T>::value) return DescribedFields<T>().remaps();
        else return !HasTextCodec<T>::value;
    }

    static constexpr bool kIsScalar = HasTextCodec<T>::value;
};

// References to nodes and parts: copies inside the copied tree follow the copy; others stay.
template <typename T>
struct FieldTraits<Handle<T>> {
    static void Copy(const Handle<T>& from, Handle<T>& to, const CopyContext& context) {
        T* target = from.get();
        if (!target) {
            to = nullptr;
            return;
        }
        const Object* object = dynamic_cast<const Object*>(target);
        to = Handle<T>(dynamic_cast<T*>(context.Map(object)));
    }
    static void Read(Handle<T>& value, const FieldSource& source, const ReadContext& context) {
        const std::string_view reference = source.text ? *source.text : source.element.text().get();
        if (reference.empty()) {
            value = nullptr;
            return;
        }
        Node* node = context.resolve ? context.resolve(reference) : nullptr;
        T* target = nullptr;
        if (node) {
            if constexpr (std::is_same_v<T, Node>) target = node;
            else
                target = dynamic_cast<T*>(
                    FindPartOn(node, [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }));
        }
        if (!target) throw FieldError(fmt::format("reference \"{}\" does not name a suitable object", reference));
        value = Handle<T>(target);
    }
    // References are not written: nothing writes prototypes back, and a written handle would need
    // the "#path" of its target, which the handle does not keep.
    static void Write(const Handle<T>&, FieldSink&) {}
    static bool Remaps() { return true; }
    static constexpr bool kIsScalar = true;
};

// Lists: one child "item" per element; scalar items carry their text as the element text.
template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& context) {
        if (!FieldRemaps<T>()) {
            to = from;
            return;
        }
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], context);
    }
    static bool Remaps() { return FieldRemaps<T>(); }
    static void Read(std::vector<T>& value, const FieldSource& source, const ReadContext& context) {
        value.clear();
        if (!source.element) {
            if (source.text && !source.text->empty())
                throw FieldError("a list is authored as child elements, not as an attribute");
            return;
        }
        for (pugi::xml_node item : source.element.children("item")) {
            T element{};
            FieldSource itemSource;
            itemSource.element = item;
            if constexpr (FieldTraits<T>::kIsScalar) itemSource.text = item.text().get();
            FieldTraits<T>::Read(element, itemSource, context);
            value.push_back(std::move(element));
        }
    }
    static void Write(const std::vector<T>& value, FieldSink& sink) {
        pugi::xml_node list = sink.element.append_child(sink.name.c_str());
        for (const T& element : value) {
            pugi::xml_node item = list.append_child("item");
            if constexpr (FieldTraits<T>::kIsScalar && HasTextCodec<T>::value) {
                item.text() = TextCodec<T>::Format(element).c_str();
            } else if constexpr (HasDescribe<T>::value) {
                const StructFields<T>& fields = DescribedFields<T>();
                fields.WriteInto(element, item);
            }
        }
    }
    static constexpr bool kIsScalar = false;
};

// Field table of a plain struct authored as an element (attributes for scalars, children for lists).
template <typename S>
class StructFields {
public:
    template <typename M>
    StructFields& Add(std::string name, M S::*member) {
        Entry e;
        e.name = name;
        e.read = [member, name](S& s, pugi::xml_node element, const ReadContext& context) {
            FieldSource source;
            if constexpr (FieldTraits<M>::kIsScalar) {
                const pugi::xml_attribute attribute = element.attribute(name.c_str());
                if (!attribute) return;
                source.text = attribute.value();
            } else {
                source.element = element.child(name.c_str());
                if (!source.element) return;
            }
            FieldTraits<M>::Read(s.*member, source, context);
        };
        e.write = [member, name](const S& s, pugi::xml_node element) {
            FieldSink sink{element, name};
            FieldTraits<M>::Write(s.*member, sink);
        };
        e.copy = [member](const S& from, S& to, const CopyContext& context) {
            FieldTraits<M>::Copy(from.*member, to.*member, context);
        };
        entries_.push_back(std::move(e));
        remaps_ = remaps_ || FieldRemaps<M>();
        return *this;
    }
    // Some field may hold a reference into the tree being copied.
    bool remaps() const { return remaps_; }

    void Read(S& s, pugi::xml_node element, const ReadContext& context) const {
        if (!element) return;
        for (const Entry& e : entries_) e.read(s, element, context);
    }
    void WriteInto(const S& s, pugi::xml_node element) const {
        for (const Entry& e : entries_) e.write(s, element);
    }
    void Write(const S& s, pugi::xml_node element) const { WriteInto(s, element); }
    void Copy(const S& from, S& to, const CopyContext& context) const {
        for (const Entry& e : entries_) e.copy(from, to, context);
    }

private:
    struct Entry {
        std::string name;
        std::function<void(S&, pugi::xml_node, const ReadContext&)> read;
        std::function<void(const S&, pugi::xml_node)> write;
        std::function<void(const S&, S&, const CopyContext&)> copy;
    };
    std::vector<Entry> entries_;
    bool remaps_ = false;
};

template <typename T>
const StructFields<T>& DescribedFields() {
    static const StructFields<T> fields = [] {
        StructFields<T> built;
        T::Describe(built);
        return built;
    }();
    return fields;
}

}  // namespace cascade
