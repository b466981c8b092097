// ObjectTag: puts its node into the running game's index under a text tag, so code can find scene objects such
// as "BottomDeep" or "MovesCounter" without knowing where they are.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Scene;

class ObjectTag : public Part {
    CASCADE_PART(ObjectTag)
public:
    std::string tag;

    // Indexes every ObjectTag of the scene, inactive ones included.
    static void Initialize(Scene& scene);
    // A copy of the tag's list; the caller may change it freely.
    static std::vector<Node*> Get(const std::string& tag);
    static Node* GetFirst(const std::string& tag);
    static Node* GetRandom(const std::string& tag);
    template <typename T>
    static T* GetFirst(const std::string& tag) {
        Node* node = GetFirst(tag);
        return node ? node->GetPart<T>() : nullptr;
    }
    template <typename T>
    static std::vector<T*> Get(const std::string& tag) {
        std::vector<T*> out;
        for (Node* node : Get(tag))
            if (T* t = node->GetPart<T>()) out.push_back(t);
        return out;
    }

    void Add();
    void Remove();
    // Re-indexes the node under a new tag (a tag given after the part was made, by code).
    void SetTag(std::string newTag);

protected:
    void OnCreate() override { Add(); }
    void OnDestroy() override { Remove(); }

private:
    static std::map<std::string, std::vector<Handle<Node>>>& objects();
    std::string indexedTag_;
    bool indexed_ = false;
};

// SDSMask: keeps its node only in builds that have every module it requires.
class SDSMask : public Part {
    CASCADE_PART(SDSMask)
public:
    std::vector<std::string> requirements;

protected:
    void OnCreate() override;
};

}  // namespace cascade
