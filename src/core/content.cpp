/*
 * Owns the content prototypes and hands out live copies of them. Loading appends prototypes to a
 * list, and Initialize builds a name index over it; adding one marks the index stale, and the
 * static lookups rebuild it on their next use through Ready. Copies go into the active scene, so
 * without one they come back null.
 */
#include "core/content.h"

#include <clocale>
#include <locale>

#include <fmt/format.h>

#include "core/prototype_reader.h"
#include "platform/log.h"
#include "platform/resources/resources.h"

namespace cascade {

CASCADE_REGISTER_PART(Content, Part, CASCADE_NO_FIELDS)

Content::Content() = default;
Content::~Content() = default;

void Content::Initialize() {
    // Empty entries go first, because the loop below dereferences each item.
    std::erase_if(cItems, [](const Item& i) { return !i.item; });
    std::map<std::string, Node*, std::less<>> index;
    for (const Item& i : cItems) {
        const std::string& name = i.item->name();
        // Thrown before the new index is moved in, so the former index and flag stay as they were.
        if (!index.emplace(name, i.item.get()).second)
            throw ContentError(fmt::format("Duplicate prototype name \"{}\"", name));
    }
    content_ = std::move(index);
    initialized_ = true;
}

bool Content::IsInitialized() {
    const Content* registry = main();
    return registry && registry->initialized_;
}

Node* Content::AddPrototype(std::unique_ptr<Node> prototype, std::string path, std::string file) {
    // The pointer stays valid when the list grows: the vector moves its owning pointers, not the
    // nodes.
    Node* raw = prototype.get();
    cItems.push_back(Item{std::move(prototype), std::move(path), std::move(file)});
    initialized_ = false;
    return raw;
}

void Content::LoadFromData() {
    const std::string index = Resources::LoadText("content/index");
    for (const std::string& file : ReadContentIndex(index, "content/index.xml")) {
        const std::string path = "content/" + file;
        LoadFile(Resources::LoadText(path), path);
    }
    // Indexing waits until all files are in, so a name repeated across two files is caught too.
    Initialize();
    Log::Info("Content: {} prototypes loaded", content_.size());
}

void Content::LoadFile(std::string_view text, std::string_view file) {
    PrototypeReader reader(*this);
    reader.Read(text, file);
}

Content* Content::Ready() {
    Content* registry = main();
    if (!registry) return nullptr;
    // Rebuilding here means a plain lookup can throw ContentError when a duplicate name was added.
    if (!registry->initialized_) registry->Initialize();
    return registry;
}

Node* Content::GetPrefab(std::string_view name) {
    Content* registry = Ready();
    if (!registry) return nullptr;
    const auto it = registry->content_.find(name);
    return it == registry->content_.end() ? nullptr : it->second;
}

Node* Content::Copy(const Node& prototype) {
    Scene* scene = Scene::active();
    if (!scene) return nullptr;
    return scene->Instantiate(prototype);
}

void Content::DiscardCopy(Node* copy) {
    if (copy) copy->Destroy();
}

Node* Content::GetItem(std::string_view name) {
    Node* prototype = GetPrefab(name);
    return prototype ? Copy(*prototype) : nullptr;
}

Node* Content::GetItem(std::string_view name, Vector3 position, std::optional<float> rotation) {
    Node* copy = GetItem(name);
    if (!copy) return nullptr;
    copy->SetPosition(position);
    if (rotation) copy->SetRotation(*rotation);
    return copy;
}

// Compares node addresses, so a part on a copy, or on a child node of a prototype, gives null.
const Node* Content::RegisteredPrototypeOf(const Part* part) const {
    if (!part || !part->node()) return nullptr;
    const Node* node = part->node();
    for (const Item& i : cItems)
        if (i.item.get() == node) return node;
    return nullptr;
}

ILiveContent* Content::Emit(const PartClass& cls, std::string_view name) {
    Content* registry = Ready();
    if (!registry) return nullptr;
    // An empty name means any prototype. An unknown name throws, while a known one without a part
    // of the class gives null at the end.
    if (!name.empty() && !GetPrefab(name))
        throw ContentError("This is a wrong name. Content manager dosn't contain anything like this.");
    if (!cls.IsA(ILiveContent::StaticClass())) throw ContentError("The ref type must be assignable from ILiveContent");
    // The first match in loading order wins.
    for (const Item& i : registry->cItems) {
        if (!name.empty() && i.item->name() != name) continue;
        for (const auto& part : i.item->parts()) {
            if (!part->Class().IsA(cls)) continue;
            Node* copy = Copy(*i.item);
            if (!copy) return nullptr;
            // The copy's part at the same index is the copy of the matching part.
            const std::size_t index = static_cast<std::size_t>(&part - i.item->parts().data());
            auto* live = dynamic_cast<ILiveContent*>(copy->parts()[index].get());
            // Name and original are set before Add, so the piece is complete when it joins the
            // live content.
            copy->SetName(i.item->name());
            live->original = i.item.get();
            ILiveContent::Add(live);
            return live;
        }
    }
    return nullptr;
}

void Content::StartRuntime() {
    // Both the C and C++ locales are fixed, so "1.5" is read and written with a point whatever the
    // user's system settings.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

std::vector<std::string> Content::Names() const {
    std::vector<std::string> out;
    for (const Item& i : cItems)
        if (i.item) out.push_back(i.item->name());
    return out;
}

}  // namespace cascade
