// Node: an element of the scene tree with a name, an active flag, a transform and ordered parts
// and children. A node outside a scene (a prototype) runs no hooks; copying it into a scene does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/cached_cast.h"
#include "platform/math.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Scene;

// A 2D affine transform with a separate depth: rotation is about the z axis, in degrees.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y + tx, y' = b x + d y + ty
    float tx = 0, ty = 0;
    float tz = 0, sz = 1;

    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    Affine2 Inverse() const;
    static Affine2 Compose(Vector3 position, float rotation, Vector3 scale);
};

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The node's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Transform, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        InvalidateWorld();
    }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        InvalidateWorld();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        InvalidateWorld();
    }

    // Transform in the world, through every parent.
    Affine2 localToWorld() const;
    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const { return localToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return localToWorld().Inverse().Apply(world); }

    // Hierarchy.
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    std::size_t childCount() const { return children_.size(); }
    Node* GetChild(std::size_t index) const { return children_[index].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Creates a child at the end of the child list.
    Node* AddChild(std::string name);
    // Moves this node under `newParent` (its scene's roots when null). With worldPositionStays the
    // world position is kept.
    void SetParent(Node* newParent, bool worldPositionStays = false);
    // Takes ownership of a detached tree and appends it as a child.
    Node* AdoptChild(std::unique_ptr<Node> child);
    // A direct child by name, or a descendant by a path "a/b/c"; nullptr when none.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node* ancestor) const;

    // Parts.
    template <typename T, typename... Args>
    T* AddPart(Args&&... args) {
        auto part = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = part.get();
        AttachPart(std::move(part));
        return raw;
    }
    Part* AddPart(const PartClass& cls);
    const std::vector<std::unique_ptr<Part>>& parts() const { return parts_; }

    template <typename T>
    T* GetPart() const {
        for (const auto& p : parts_)
            if (auto* t = CachedCast<T>(p.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetParts() const {
        std::vector<T*> out;
        for (const auto& p : parts_)
            if (auto* t = CachedCast<T>(p.get())) out.push_back(t);
        return out;
    }
    // Parts of this node and its subtree, depth first, parent before children.
    template <typename T>
    T* GetPartInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetPart<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetPartInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetPartsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectParts<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetPartInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetPart<T>()) return t;
        return nullptr;
    }

    // A detached deep copy: nodes, parts and their authored fields; references between objects of
    // the tree point into the copy.
    std::unique_ptr<Node> Clone() const;
    // Makes this detached node a copy of `source` (keeping its own name): parts, children, fields.
    void CopyFrom(const Node& source);

    // Destroyed at the end of the frame (a node outside a scene is destroyed at once by its owner).
    void Destroy();
    bool isBeingDestroyed() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class Part;

    void AttachPart(std::unique_ptr<Part> part);
    template <typename T>
    void CollectParts(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& p : parts_)
            if (auto* t = CachedCast<T>(p.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectParts<T>(out, includeInactive);
    }
    void FillCopy(Node& copy, CopyContext& context, std::vector<std::pair<const Part*, Part*>>& parts) const;
    std::unique_ptr<Node> DetachChild(Node* child);
    void SetSceneRecursive(Scene* scene);
    // The world transform is kept until this node or a parent moves; a valid node's parents are
    // all valid, so an invalid node's subtree is invalid too.
    void InvalidateWorld() {
        if (worldValid_) InvalidateWorldRecursive();
    }
    void InvalidateWorldRecursive();
    void RefreshEnabledRecursive();
    void MarkDestroyRecursive();
    void NotifyChildAttached(Node& child);

    std::string name_;
    bool active_ = true;
    bool destroyRequested_ = false;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector3 localScale_ = Vector3::one();
    mutable Affine2 world_;
    mutable bool worldValid_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Part>> parts_;
};

template <typename T>
T* Part::GetPart() const {
    return node_ ? node_->GetPart<T>() : nullptr;
}

}  // namespace cascade
