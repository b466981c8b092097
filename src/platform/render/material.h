// Material: a named reference to how a mesh is drawn (its texture), resolved by the renderer. Parts
// share one material through std::shared_ptr, as copies of a prototype draw alike.
//
// Authored as an element, <material name="SlotAtlas" texture="Textures/slots"/>, or as an attribute
// holding the name alone, material="SlotAtlas"; an empty attribute means no material.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/field_traits.h"

namespace cascade {

struct Material {
    std::string name;
    std::string texture;

    template <typename Fields>
    static void Describe(Fields& fields) {
        fields.Add("name", &Material::name).Add("texture", &Material::texture);
    }
};

// Copies share the material; reading makes a new one.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static void Copy(const std::shared_ptr<Material>& from, std::shared_ptr<Material>& to, const CopyContext&) {
        to = from;
    }
    static bool Remaps() { return false; }
    static void Read(std::shared_ptr<Material>& value, const FieldSource& source, const ReadContext& context) {
        if (source.element) {
            value = std::make_shared<Material>();
            StructFields<Material> fields;
            Material::Describe(fields);
            fields.Read(*value, source.element, context);
        } else if (source.text) {
            value = source.text->empty() ? nullptr : std::make_shared<Material>(Material{std::string(*source.text), {}});
        }
    }
    static void Write(const std::shared_ptr<Material>& value, FieldSink& sink) {
        if (!value) return;
        StructFields<Material> fields;
        Material::Describe(fields);
        fields.Write(*value, sink.element.append_child(sink.name.c_str()));
    }
    static constexpr bool kIsScalar = false;
};

}  // namespace cascade
