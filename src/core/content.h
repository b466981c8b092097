// Content: the registry of named prototypes. Every piece made during play is a copy of one of them,
// made with Emit, named after its prototype and linked back to it.
//
// Prototypes are detached node trees owned by the registry for the application's lifetime, read from
// the XML files under data/content/ (see docs/content-format.md) or added by code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/live_content.h"
#include "core/singleton_assistant.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace cascade {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Content : public SingletonAssistant<Content> {
    CASCADE_PART(Content)
public:
    struct Item {
        std::unique_ptr<Node> item;  // the prototype; absent entries are dropped by Initialize
        std::string path;            // folder while authoring
        std::string file;            // the content file it was read from, for messages
    };
    struct TreeFolder {
        std::string path;
        std::string name;
        std::string fullPath() const { return path.empty() ? name : path + "/" + name; }
    };

    std::vector<Item> cItems;
    std::vector<TreeFolder> categories;
    std::vector<std::string> SDSymbols;

    Content();
    ~Content() override;

    // Drops missing prototypes and indexes the rest by name; a repeated name is an error.
    void Initialize();
    static bool IsInitialized();

    // Registers a prototype (by code, or from the content files); index again with Initialize.
    Node* AddPrototype(std::unique_ptr<Node> prototype, std::string path = {}, std::string file = {});

    // Reads every file named by the index "content/index" in the data folder, in its order, and
    // initializes. Errors name the file and what is wrong.
    void LoadFromData();
    // Reads one content file's text (`file` names it in errors).
    void LoadFile(std::string_view text, std::string_view file);

    static Node* GetPrefab(std::string_view name);
    template <typename T>
    static T* GetPrefab(std::string_view name) {
        Node* prototype = GetPrefab(name);
        return prototype ? prototype->GetPart<T>() : nullptr;
    }
    template <typename T>
    static T* GetPrefab(const std::function<bool(const T*)>& condition) {
        const auto list = GetPrefabList<T>(condition);
        return list.empty() ? nullptr : list.front();
    }
    template <typename T>
    static std::vector<T*> GetPrefabList(const std::function<bool(const T*)>& condition = nullptr) {
        std::vector<T*> out;
        Content* registry = Ready();
        if (!registry) return out;
        for (const Item& item : registry->cItems) {
            if (!item.item) continue;
            T* part = item.item->GetPart<T>();
            if (part && (!condition || condition(part))) out.push_back(part);
        }
        return out;
    }

    // A fresh copy in the active scene, not enrolled; absent for an unknown name.
    static Node* GetItem(std::string_view name);
    static Node* GetItem(std::string_view name, Vector3 position, std::optional<float> rotation = std::nullopt);
    template <typename T>
    static T* GetItem(std::string_view name) {
        Node* copy = GetItem(name);
        return TakePart<T>(copy);
    }
    template <typename T>
    static T* GetItem() {
        T* prototype = GetPrefab<T>(std::function<bool(const T*)>(nullptr));
        if (!prototype) return nullptr;
        return TakePart<T>(Copy(*prototype->node()));
    }

    // Emit by reference: absent → the first prototype of kind L; a live copy → its prototype;
    // otherwise the reference must be a registered prototype.
    template <typename L>
    static L* Emit(const L* reference = nullptr) {
        Content* registry = Ready();
        if (!registry) return nullptr;
        const Node* prototype = nullptr;
        if (!reference) {
            L* first = GetPrefab<L>(std::function<bool(const L*)>(nullptr));
            prototype = first ? first->node() : nullptr;
        } else {
            const auto* live = dynamic_cast<const ILiveContent*>(reference);
            if (live && live->original) prototype = live->original.get();
            else prototype = registry->RegisteredPrototypeOf(dynamic_cast<const Part*>(reference));
            if (!prototype)
                throw ContentError(
                    "This is a wrong reference. Use only original references from Content manager or instances which "
                    "was created by original reference.");
        }
        if (!prototype) return nullptr;
        return EmitFrom<L>(*prototype);
    }
    template <typename L>
    static L* Emit(std::string_view name) {
        Content* registry = Ready();
        if (!registry) return nullptr;
        Node* prototype = GetPrefab(name);
        if (!prototype) throw ContentError("This is a wrong name. Content manager dosn't contain anything like this.");
        return EmitFrom<L>(*prototype);
    }
    static ILiveContent* Emit(std::string_view name) { return Emit<ILiveContent>(name); }
    // By class and (optionally) name: the first entry with that name (any, when empty) carrying the class.
    static ILiveContent* Emit(const PartClass& cls, std::string_view name);

    // Number formatting everywhere is culture-invariant (a point as decimal separator).
    static void StartRuntime();

    // All prototype names in authored order.
    std::vector<std::string> Names() const;

private:
    static Content* Ready();
    static Node* Copy(const Node& prototype);
    template <typename T>
    static T* TakePart(Node* copy) {
        if (!copy) return nullptr;
        if (T* part = copy->GetPart<T>()) return part;
        DiscardCopy(copy);
        return nullptr;
    }
    static void DiscardCopy(Node* copy);
    const Node* RegisteredPrototypeOf(const Part* part) const;
    template <typename L>
    static L* EmitFrom(const Node& prototype) {
        Node* copy = Copy(prototype);
        if (!copy) return nullptr;
        L* piece = copy->GetPart<L>();
        auto* live = dynamic_cast<ILiveContent*>(piece);
        if (!piece || !live) {
            DiscardCopy(copy);
            return nullptr;
        }
        copy->SetName(prototype.name());
        live->original = const_cast<Node*>(&prototype);
        ILiveContent::Add(live);
        return piece;
    }

    std::map<std::string, Node*, std::less<>> content_;
    bool initialized_ = false;
};

}  // namespace cascade
