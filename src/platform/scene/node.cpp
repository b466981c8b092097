/*
 * Keeps a tree of owned nodes with transforms and parts, and carries changes of the tree through
 * to the scene. World transforms are computed on demand and cached; a move clears the cache of the
 * node and its subtree. When a tree enters a scene, its parts are registered first and created
 * afterwards. For later changes, RefreshEnabledRecursive compares what a created part should be
 * with the last hook it got, and calls OnEnable or OnDisable on a difference.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/scene/guarded.h"
#include "platform/scene/scene.h"

namespace cascade {

Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The offset of o passes through this transform's scale and rotation before this offset is
    // added: with a = 2, c = 0 and tx = 10, a child at tx = 3 lands at 2 * 3 + 10 = 16.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

Affine2 Affine2::Inverse() const {
    Affine2 r;
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return r;  // a collapsed scale has no inverse; identity is the safe answer
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = std::fabs(sz) < 1e-12f ? 1.0f : 1.0f / sz;
    r.tz = -tz * r.sz;
    return r;
}

Affine2 Affine2::Compose(Vector3 position, float rotation, Vector3 scale) {
    const float rad = rotation * kDeg2Rad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    Affine2 m;
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.tz = position.z;
    m.sz = scale.z;
    return m;
}

Node::Node(std::string name) : name_(std::move(name)) {}

// Handles to this node still resolve while its children and parts are destroyed, as the base
// destructor, which clears the life token, runs last.
Node::~Node() {
    // Children first, so a part never outlives the node it points at; parts in reverse order.
    children_.clear();
    while (!parts_.empty()) parts_.pop_back();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshEnabledRecursive();
}

Affine2 Node::localToWorld() const {
    if (worldValid_) return world_;
    const Affine2 local = Affine2::Compose(localPosition_, localRotation_, localScale_);
    // The recursion validates the parents first, which keeps the rule that InvalidateWorld relies
    // on to stop early.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldValid_ = true;
    return world_;
}

void Node::InvalidateWorldRecursive() {
    worldValid_ = false;
    for (const auto& child : children_) child->InvalidateWorld();
}

Vector3 Node::position() const {
    return parent_ ? parent_->localToWorld().Apply(localPosition_) : localPosition_;
}

// The inverse takes the point into the parent's space: under a parent at x = 10 with scale 2,
// world 16 becomes local 3. A parent with a collapsed scale gives the identity, so the world value
// is stored as it is.
void Node::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->localToWorld().Inverse().Apply(world) : world);
}

float Node::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Node::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vector3 Node::lossyScale() const {
    if (!parent_) return localScale_;
    const Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

std::size_t Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    const std::size_t from = siblingIndex();
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    auto self = std::move((*list)[from]);
    // The index counts positions after the removal: moving A from 0 to 2 in A B C leaves B C, and
    // inserting at 2 gives B C A.
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

Node* Node::AddChild(std::string name) { return AdoptChild(std::make_unique<Node>(std::move(name))); }

Node* Node::AdoptChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    raw->InvalidateWorld();
    children_.push_back(std::move(child));
    if (scene_ && raw->scene_ != scene_) {
        raw->SetSceneRecursive(scene_);
        scene_->CreateTree(raw);
    } else {
        raw->RefreshEnabledRecursive();
    }
    NotifyChildAttached(*raw);
    return raw;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    // From the back: the child moved or destroyed is most often the one added last, so taking pieces
    // out of a folder of N stays linear instead of N².
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<Node> owned = std::move(*it);
            // base() of a reverse iterator points one past its element, so the step forward is
            // what hits the child and not its next sibling.
            children_.erase(std::next(it).base());
            // Only the parent link is cleared; scene_ stays, and SetParent relies on it to make
            // the node a root of the same scene.
            owned->parent_ = nullptr;
            owned->InvalidateWorld();
            return owned;
        }
    }
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    // The same parent again changes nothing, but a root of a scene given null goes on and moves to
    // the end of the roots.
    if (newParent == parent_ && (newParent || !scene_)) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this)))
        throw std::logic_error("a node cannot become a child of itself or of its own subtree");
    const Vector3 world = position();
    const float worldRotation = rotation();
    std::unique_ptr<Node> self;
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    // The parts are registered with their scene; another scene cannot take them over.
    if (scene_ && targetScene != scene_)
        throw std::logic_error("node \"" + name_ + "\" cannot move to another scene or out of its scene; "
                               "instantiate a copy there and destroy this one");
    if (!newParent && !scene_) throw std::logic_error("a node outside a scene cannot become a root");
    if (parent_) self = parent_->DetachChild(this);
    else if (scene_) self = scene_->TakeRoot(this);
    if (!self) throw std::logic_error("only a node owned by a parent or a scene can be moved");
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    InvalidateWorld();
    if (worldPositionStays) {
        // Only position and rotation are kept: a local scale of 1 under a parent scaled by 2 now
        // shows at 2.
        SetPosition(world);
        SetRotation(worldRotation);
    }
    if (targetScene && scene_ != targetScene) {
        SetSceneRecursive(targetScene);
        targetScene->CreateTree(this);
    } else {
        RefreshEnabledRecursive();
    }
    // The hooks run above may have moved the node again, so the parent is checked before it is
    // told.
    if (parent_ && parent_ == newParent) parent_->NotifyChildAttached(*this);
}

Node* Node::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // No match below this child is not the end: a later sibling of the same name may hold the
        // rest of the path.
        if (Node* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Part* Node::AddPart(const PartClass& cls) {
    std::unique_ptr<Part> part = cls.Create();
    Part* raw = part.get();
    AttachPart(std::move(part));
    return raw;
}

void Node::AttachPart(std::unique_ptr<Part> part) {
    Part* raw = part.get();
    raw->node_ = this;
    parts_.push_back(std::move(part));
    if (scene_) {
        scene_->RegisterPart(raw);
        scene_->CreatePart(raw);
        RefreshEnabledRecursive();
    }
}

std::unique_ptr<Node> Node::Clone() const {
    CopyContext context;
    std::vector<std::pair<const Part*, Part*>> parts;
    auto copy = std::make_unique<Node>(name_);
    FillCopy(*copy, context, parts);
    // Fields wait until every node and part has its pair in the context, as an early part may
    // refer to a later one.
    for (const auto& [from, to] : parts) from->Class().CopyFields(*from, *to, context);
    return copy;
}

void Node::CopyFrom(const Node& source) {
    if (scene_) throw std::logic_error("CopyFrom is for detached nodes");
    // The clearing below would free a source inside this subtree before it is read.
    if (&source == this || source.IsChildOf(this)) throw std::logic_error("a node cannot copy itself or its subtree");
    children_.clear();
    parts_.clear();
    CopyContext context;
    std::vector<std::pair<const Part*, Part*>> parts;
    source.FillCopy(*this, context, parts);
    for (const auto& [from, to] : parts) from->Class().CopyFields(*from, *to, context);
}

// Links parents and parts by hand, so no hook runs. The pairs are listed in the source's order, a
// node's own parts before those of its children.
void Node::FillCopy(Node& copy, CopyContext& context, std::vector<std::pair<const Part*, Part*>>& parts) const {
    copy.active_ = active_;
    copy.localPosition_ = localPosition_;
    copy.localRotation_ = localRotation_;
    copy.localScale_ = localScale_;
    context.Add(this, &copy);
    for (const auto& part : parts_) {
        std::unique_ptr<Part> partCopy = part->Class().Create();
        partCopy->node_ = &copy;
        partCopy->enabled_ = part->enabled_;
        context.Add(part.get(), partCopy.get());
        parts.emplace_back(part.get(), partCopy.get());
        copy.parts_.push_back(std::move(partCopy));
    }
    for (const auto& child : children_) {
        auto childCopy = std::make_unique<Node>(child->name_);
        childCopy->parent_ = &copy;
        Node* raw = childCopy.get();
        copy.children_.push_back(std::move(childCopy));
        child->FillCopy(*raw, context, parts);
    }
}

void Node::Destroy() {
    if (scene_) {
        scene_->Destroy(this);
    } else if (parent_) {
        // The returned pointer is dropped, which deletes this node; no member may be used after
        // it.
        parent_->DetachChild(this);  // outside a scene nothing is running: free it now
    }
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    // Registers only. Callers run CreateTree once the whole tree is done, so the first creation
    // already finds all its parts registered.
    for (const auto& part : parts_) scene->RegisterPart(part.get());
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

void Node::RefreshEnabledRecursive() {
    if (!scene_) return;
    const bool active = activeInHierarchy();
    // Counts by index and reads the size again each time, since a hook may add parts and move the
    // vector's storage.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Part* part = parts_[i].get();
        if (!part->created_) continue;
        const bool should = active && part->enabled_ && !part->destroyRequested_;
        // Goes by the node alone: a part disabled on an active node keeps its routines.
        if (!active) part->StopAllRoutines();  // deactivating a node ends its routines
        if (should && !part->enableCalled_) {
            // Set before the hook, so a hook that changes the active state and comes back here is
            // not called twice.
            part->enableCalled_ = true;
            scene_->SyncRunnable(part);
            Guarded(part, "OnEnable", [&] { part->OnEnable(); });
        } else if (!should && part->enableCalled_) {
            part->enableCalled_ = false;
            scene_->SyncRunnable(part);
            Guarded(part, "OnDisable", [&] { part->OnDisable(); });
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshEnabledRecursive();
}

void Node::NotifyChildAttached(Node& child) {
    if (!scene_) return;
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i]->created_) Guarded(parts_[i].get(), "ChildAttached", [&] { parts_[i]->ChildAttached(child); });
}

// Marks the subtree but frees nothing and calls no hook itself. A part's flag is set before its
// routines are stopped, so StartRoutine refuses from then on.
void Node::MarkDestroyRecursive() {
    destroyRequested_ = true;
    for (const auto& part : parts_) {
        part->destroyRequested_ = true;
        if (scene_) scene_->SyncRunnable(part.get());
        part->StopAllRoutines();
    }
    for (const auto& child : children_) child->MarkDestroyRecursive();
}

}  // namespace cascade
