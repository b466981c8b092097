/*
 * Keeps an index from tag text to node handles, stored in the world state, and removes nodes whose
 * required symbols are absent. Parts enter the index on creation or through Initialize, and leave
 * it on destruction; the `indexed_` flag makes repeated calls harmless. Lookups return plain
 * pointers and skip handles that no longer resolve.
 */
#include "core/object_tag.h"
#include "platform/scene/world_state.h"

#include <algorithm>
#include <utility>

#include "core/content.h"
#include "core/utils.h"
#include "platform/log.h"
#include "platform/scene/scene.h"

namespace cascade {

CASCADE_REGISTER_PART(ObjectTag, Part, [](auto& f) { f.Add("tag", &ObjectTag::tag); })
CASCADE_REGISTER_PART(SDSMask, Part, [](auto& f) { f.Add("requirements", &SDSMask::requirements); })

namespace {
struct TagIndex {
    std::map<std::string, std::vector<Handle<Node>>> objects;
};
}  // namespace

std::map<std::string, std::vector<Handle<Node>>>& ObjectTag::objects() { return WorldState::Of<TagIndex>().objects; }

void ObjectTag::Initialize(Scene& scene) {
    for (const auto& root : scene.roots())
        for (ObjectTag* t : root->GetPartsInChildren<ObjectTag>(true)) t->Add();
}

std::vector<Node*> ObjectTag::Get(const std::string& tag) {
    std::vector<Node*> out;
    // find is used rather than operator[], so asking for an unknown tag does not leave an empty
    // list in the index.
    const auto it = objects().find(tag);
    if (it == objects().end()) return out;
    for (const Handle<Node>& h : it->second)
        if (Node* n = h.get()) out.push_back(n);
    return out;
}

Node* ObjectTag::GetFirst(const std::string& tag) {
    const std::vector<Node*> list = Get(tag);
    return list.empty() ? nullptr : list.front();
}

Node* ObjectTag::GetRandom(const std::string& tag) {
    const std::vector<Node*> list = Get(tag);
    return Utils::GetRandom(list);
}

void ObjectTag::Add() {
    // Initialize may reach a part that OnCreate has already added; without this check its node
    // would be listed twice.
    if (indexed_) return;
    objects()[tag].emplace_back(node());
    indexedTag_ = tag;
    indexed_ = true;
}

void ObjectTag::Remove() {
    if (!indexed_) return;
    // The list is found by the tag used at Add time, because `tag` is public and may have changed
    // since.
    auto& list = objects()[indexedTag_];
    Node* self = node();
    // Handles whose node is gone are swept out in the same pass.
    std::erase_if(list, [self](const Handle<Node>& h) { return !h || h.get() == self; });
    indexed_ = false;
}

void ObjectTag::SetTag(std::string newTag) {
    // Remove must come first: while `indexed_` is set, Add returns at once and the new tag would
    // not be indexed.
    Remove();
    tag = std::move(newTag);
    Add();
}

void SDSMask::OnCreate() {
    const Content* registry = Content::main();
    if (!registry) {
        Log::Error("Content manager is not found");
        return;
    }
    // The first missing symbol destroys the node and ends the check; an empty list keeps it.
    for (const std::string& requirement : requirements) {
        const auto& symbols = registry->SDSymbols;
        if (std::find(symbols.begin(), symbols.end(), requirement) == symbols.end()) {
            node()->Destroy();
            return;
        }
    }
}

}  // namespace cascade
