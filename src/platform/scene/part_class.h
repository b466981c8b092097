// The class registry of parts: each part class registers its name, its base class, a factory and
// the table of its authored fields. Prototypes are read through the table and copied through it.
//
//   class SimpleChip : public IChip {
//       CASCADE_PART(SimpleChip)
//   public:
//       int layer = 1;
//   };
//   // in the .cpp:
//   CASCADE_REGISTER_PART(SimpleChip, IChip, [](auto& fields) { fields.Add("layer", &SimpleChip::layer); })
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/scene/field_traits.h"
#include "platform/scene/part.h"

namespace cascade {

class Part;

struct FieldInfo {
    std::string name;
    // Copies this field from one part to another of the same class.
    std::function<void(const Part& from, Part& to, const CopyContext& context)> copy;
    // Reads the field from its authored form: an attribute text or a child element.
    std::function<void(Part& part, const FieldSource& source, const ReadContext& context)> read;
    // Writes the field into the part's element.
    std::function<void(const Part& part, FieldSink& sink)> write;
};

class PartClass {
public:
    PartClass(std::string name, const PartClass* base, std::function<std::unique_ptr<Part>()> factory);

    const std::string& name() const { return name_; }
    const PartClass* base() const { return base_; }
    bool isAbstract() const { return !factory_; }

    // True for this class and every class derived from `other`.
    bool IsA(const PartClass& other) const;

    std::unique_ptr<Part> Create() const;

    // Own fields only; AllFields adds those of the bases first.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;

    // Copies every authored field, bases first.
    void CopyFields(const Part& from, Part& to, const CopyContext& context) const;

    static const PartClass* Find(std::string_view name);
    static std::vector<const PartClass*> All();  // sorted by name

    // Used by the registration macro.
    static const PartClass& Register(std::string name, const PartClass* base, bool isAbstract,
                                     std::function<std::unique_ptr<Part>()> factory,
                                     const std::function<void(std::vector<FieldInfo>&)>& describe);

private:
    std::string name_;
    const PartClass* base_;
    std::function<std::unique_ptr<Part>()> factory_;
    std::vector<FieldInfo> fields_;
};

// The builder handed to a class's field description.
template <typename P>
class PartFields {
public:
    explicit PartFields(std::vector<FieldInfo>& out) : out_(out) {}

    template <typename M>
    PartFields& Add(std::string fieldName, M P::*member) {
        FieldInfo info;
        info.name = std::move(fieldName);
        info.copy = [member](const Part& from, Part& to, const CopyContext& context) {
            FieldTraits<M>::Copy(static_cast<const P&>(from).*member, static_cast<P&>(to).*member, context);
        };
        info.read = [member](Part& part, const FieldSource& source, const ReadContext& context) {
            FieldTraits<M>::Read(static_cast<P&>(part).*member, source, context);
        };
        info.write = [member](const Part& part, FieldSink& sink) {
            FieldTraits<M>::Write(static_cast<const P&>(part).*member, sink);
        };
        out_.push_back(std::move(info));
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

}  // namespace cascade

// Inside a part class declaration.
#define CASCADE_PART(Type)                                                   \
public:                                                                      \
    static const ::cascade::PartClass& StaticClass();                        \
    const ::cascade::PartClass& Class() const override { return StaticClass(); } \
                                                                             \
private:

// In the class's .cpp file. `describe` receives a PartFields<Type>&.
#define CASCADE_REGISTER_PART(Type, Base, describe)                                                   \
    const ::cascade::PartClass& Type::StaticClass() {                                                 \
        static const ::cascade::PartClass& cls = ::cascade::PartClass::Register(                      \
            #Type, &Base::StaticClass(), std::is_abstract_v<Type>,                                    \
            []() -> std::unique_ptr<::cascade::Part> {                                                \
                if constexpr (std::is_abstract_v<Type>) return nullptr;                               \
                else return std::make_unique<Type>();                                                 \
            },                                                                                        \
            [](std::vector<::cascade::FieldInfo>& out) {                                              \
                ::cascade::PartFields<Type> fields(out);                                              \
                (describe)(fields);                                                                   \
            });                                                                                       \
        return cls;                                                                                   \
    }                                                                                                 \
    [[maybe_unused]] static const bool kRegistered_##Type = (Type::StaticClass(), true);

#define CASCADE_NO_FIELDS [](auto&) {}
