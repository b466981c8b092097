/*
 * Keeps one process-wide table of part classes and answers questions about them by following each
 * class's base_ pointers. Register builds an entry, lets the describe callback fill its field
 * table, and from then on hands the class out as const. Listing, finding and copying fields all
 * read those tables, so a field missing from describe is not copied.
 */
#include "platform/scene/part_class.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/scene/part.h"

namespace cascade {
namespace {

// Keyed by name, so listing classes never depends on registration or pointer order.
std::map<std::string, std::unique_ptr<PartClass>, std::less<>>& Registry() {
    // A function-local static is built on first use. Registrations run from static initialisers in
    // separate .cpp files, whose order is not fixed, so a plain global map could be used before it
    // exists.
    static std::map<std::string, std::unique_ptr<PartClass>, std::less<>> registry;
    return registry;
}

}  // namespace

PartClass::PartClass(std::string name, const PartClass* base, std::function<std::unique_ptr<Part>()> factory)
    : name_(std::move(name)), base_(base), factory_(std::move(factory)) {}

bool PartClass::IsA(const PartClass& other) const {
    for (const PartClass* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

std::unique_ptr<Part> PartClass::Create() const {
    if (!factory_) throw std::logic_error(fmt::format("part class {} is abstract", name_));
    return factory_();
}

std::vector<const FieldInfo*> PartClass::AllFields() const {
    std::vector<const PartClass*> chain;
    for (const PartClass* c = this; c; c = c->base_) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so it is read backwards: for SimpleChip, IChip,
    // Part the fields come out as Part's, IChip's, then SimpleChip's. The pointers refer into each
    // class's own table.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields_) out.push_back(&f);
    return out;
}

// Searches from this class towards its bases, so a derived field hides a base field of the same
// name. CopyFields still copies both.
const FieldInfo* PartClass::FindField(std::string_view fieldName) const {
    for (const PartClass* c = this; c; c = c->base_)
        for (const FieldInfo& f : c->fields_)
            if (f.name == fieldName) return &f;
    return nullptr;
}

void PartClass::CopyFields(const Part& from, Part& to, const CopyContext& context) const {
    // Bases first, as AllFields lists them; without building the list, as every copy of a
    // prototype comes through here.
    if (base_) base_->CopyFields(from, to, context);
    // Each copier casts both parts to the class that declared the field without checking, so
    // `from` and `to` must be of this class or derived from it.
    for (const FieldInfo& f : fields_) f.copy(from, to, context);
}

const PartClass* PartClass::Find(std::string_view name) {
    auto& registry = Registry();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second.get();
}

std::vector<const PartClass*> PartClass::All() {
    std::vector<const PartClass*> out;
    for (const auto& [name, cls] : Registry()) out.push_back(cls.get());
    return out;
}

const PartClass& PartClass::Register(std::string name, const PartClass* base, bool isAbstract,
                                     std::function<std::unique_ptr<Part>()> factory,
                                     const std::function<void(std::vector<FieldInfo>&)>& describe) {
    auto& registry = Registry();
    if (registry.count(name)) throw std::logic_error(fmt::format("part class {} registered twice", name));
    // The name is copied here because it is moved into the map key below. An abstract class gets
    // an empty factory, which is what Create and isAbstract test.
    auto cls = std::make_unique<PartClass>(name, base, isAbstract ? nullptr : std::move(factory));
    if (describe) describe(cls->fields_);
    // The class lives on the heap, so this reference stays valid when the owning pointer moves
    // into the map.
    const PartClass& ref = *cls;
    registry.emplace(std::move(name), std::move(cls));
    return ref;
}

}  // namespace cascade
