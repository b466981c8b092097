/*
 * Runs the life of nodes and parts, from joining the scene through the frame loop to destruction.
 * A tree taken in as a root has its parts created before they are enabled; Frame then runs the
 * update pass, the routines and the late pass, and ends in FlushDestroyed. Destroy only marks and
 * queues, so objects stay in memory while the passes walk them. Both pass lists are sorted by
 * joining order and may change mid-pass: leaving nulls an entry, joining shifts the cursor. Each
 * part stores its index in both lists, so whatever moves entries must rewrite those indexes.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <utility>

#include "platform/scene/guarded.h"

namespace cascade {
namespace {

// Live scenes in the order they were made; the last is the active one.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {
    LiveScenes().push_back(this);
    WorldState::current_ = &state_;
}

Scene::~Scene() {
    // Routine frames first: a scope guard inside a part's routine may still use its part.
    routines_.Clear();
    // The hooks run while the trees are still whole; the nodes are freed only afterwards, and the
    // state after them, so OnDestroy can still reach both.
    for (const auto& root : roots_) EndTree(root.get());
    roots_.clear();
    state_.Clear();
    std::erase(LiveScenes(), this);
    // With scenes A then B, destroying B makes A current again, while destroying A leaves B
    // current.
    WorldState::current_ = LiveScenes().empty() ? nullptr : &LiveScenes().back()->state_;
}

Scene* Scene::active() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
    return Adopt(std::make_unique<Node>(std::move(name)), parent);
}

Node* Scene::Instantiate(const Node& prototype, Node* parent) { return Adopt(prototype.Clone(), parent); }

Node* Scene::Adopt(std::unique_ptr<Node> tree, Node* parent) {
    if (parent) return parent->AdoptChild(std::move(tree));
    Node* raw = tree.get();
    raw->parent_ = nullptr;
    raw->InvalidateWorld();
    // The tree is owned by the scene before CreateTree runs any hook, so an OnCreate can already
    // find it by path. The returned pointer does not own it.
    roots_.push_back(std::move(tree));
    raw->SetSceneRecursive(this);
    CreateTree(raw);
    return raw;
}

Node* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Root names may repeat, so a miss under one root moves on to the next of that name.
        // "a/b/c" looks for "b/c" under each root "a".
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::RegisterPart(Part* part) {
    if (part->registered_) return;
    part->registered_ = true;
    // Numbers are not reused: a part that unregisters and registers again goes behind those
    // already there.
    part->joinOrder_ = nextJoinOrder_++;
    ++partCount_;
}

void Scene::UnregisterPart(Part* part) {
    if (!part->registered_) return;
    part->registered_ = false;
    --partCount_;
    LeavePass(updates_, part, &Part::updateIndex_, nullUpdates_);
    LeavePass(lateUpdates_, part, &Part::lateUpdateIndex_, nullLateUpdates_);
}

// Parts take part in a pass only while they are runnable (enabled, active, not being destroyed)
// and have something to do there; the lists stay sorted by joining order.
void Scene::SyncRunnable(Part* part) {
    if (!part->registered_) return;
    const bool runnable = part->created_ && part->enableCalled_ && !part->destroyRequested_;
    // A part with no Update still joins this list until it has started, because the update pass is
    // what calls Start.
    if (runnable && (part->hasUpdate_ || !part->started_)) JoinPass(updates_, part, &Part::updateIndex_, updatePass_);
    else LeavePass(updates_, part, &Part::updateIndex_, nullUpdates_);
    if (runnable && part->started_ && part->hasLateUpdate_)
        JoinPass(lateUpdates_, part, &Part::lateUpdateIndex_, latePass_);
    else LeavePass(lateUpdates_, part, &Part::lateUpdateIndex_, nullLateUpdates_);
}

void Scene::JoinPass(std::vector<UpdateEntry>& list, Part* part, std::size_t Part::*index, Pass& pass) {
    if (part->*index != Part::kNoIndex) return;
    const auto at = std::lower_bound(list.begin(), list.end(), part->joinOrder_,
                                     [](const UpdateEntry& e, std::uint64_t order) { return e.order < order; });
    const std::size_t position = static_cast<std::size_t>(at - list.begin());
    list.insert(at, {part, part->joinOrder_});
    // Entries from the insertion point on have moved up by one, so their parts' stored indexes are
    // rewritten; null entries have no part to tell.
    for (std::size_t i = position; i < list.size(); ++i)
        if (list[i].part) list[i].part->*index = i;
    // A pass in progress finds the part where it would have stood: ahead of it, or already passed.
    if (pass.running && position <= pass.cursor) ++pass.cursor;
}

void Scene::LeavePass(std::vector<UpdateEntry>& list, Part* part, std::size_t Part::*index, std::size_t& nulls) {
    const std::size_t i = part->*index;
    if (i < list.size() && list[i].part == part) {
        // The entry is nulled, not erased, so other indexes and a running cursor stay right. It
        // keeps its order, which the binary search in JoinPass still needs.
        list[i].part = nullptr;
        ++nulls;
    }
    part->*index = Part::kNoIndex;
}

void Scene::RejoinUpdates(Part* part) { SyncRunnable(part); }

void Scene::CreatePart(Part* part) {
    if (part->created_) return;
    // Set before the hooks, so a nested call for the same part cannot run them twice.
    part->created_ = true;
    Guarded(part, "JoinedScene", [&] { part->JoinedScene(); });
    Guarded(part, "OnCreate", [&] { part->OnCreate(); });
}

void Scene::CreateTree(Node* root) {
    // Every part of the tree is created before any is enabled, so OnEnable may rely on siblings.
    std::vector<Part*> created;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (const auto& p : n->parts_) created.push_back(p.get());
        // Children are pushed last to first so that they pop first to last, giving parent, first
        // child's subtree, then the next child's. The list is complete before any hook runs, so
        // parts added by a hook are not in it.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (Part* p : created) CreatePart(p);
    root->RefreshEnabledRecursive();
}

void Scene::Destroy(Node* node) {
    if (!node || node->scene_ != this || node->destroyRequested_) return;
    node->MarkDestroyRecursive();
    pendingNodes_.emplace_back(node);
}

void Scene::Destroy(Part* part) {
    if (!part || part->scene() != this || part->destroyRequested_) return;
    // Marked before SyncRunnable, which reads the flag and takes the part out of both passes at
    // once. OnDisable and OnDestroy wait for FlushDestroyed.
    part->destroyRequested_ = true;
    SyncRunnable(part);
    part->StopAllRoutines();
    pendingParts_.emplace_back(part);
}

void Scene::RunUpdates() {
    // Parts that join during the pass are updated from the next frame; one that rejoins is found
    // where it always stood.
    updatePass_ = {true, 0, nextJoinOrder_};
    for (; updatePass_.cursor < updates_.size() && updates_[updatePass_.cursor].order < updatePass_.endOrder;
         ++updatePass_.cursor) {
        Part* part = updates_[updatePass_.cursor].part;
        if (!part || part->destroyRequested_ || !part->created_ || !part->enableCalled_) continue;
        if (!part->started_) {
            part->started_ = true;
            Guarded(part, "Start", [&] { part->Start(); });
            // The part can enter the late list only once started, so this lets it get LateUpdate
            // in the same frame as Start.
            if (part->hasLateUpdate_) SyncRunnable(part);
            // Start may have disabled or destroyed the part, or SyncRunnable may have dropped it
            // for having no Update; then Update must not follow.
            if (updates_[updatePass_.cursor].part != part || part->destroyRequested_ || !part->enableCalled_) continue;
        }
        if (part->hasUpdate_) Guarded(part, "Update", [&] { part->Update(); });
        // hasUpdate_ can turn false during the call. The entry is compared again because the part
        // may already have left.
        if (!part->hasUpdate_ && updates_[updatePass_.cursor].part == part)
            LeavePass(updates_, part, &Part::updateIndex_, nullUpdates_);
    }
    updatePass_.running = false;
}

void Scene::RunLateUpdates() {
    latePass_ = {true, 0, nextJoinOrder_};
    for (; latePass_.cursor < lateUpdates_.size() && lateUpdates_[latePass_.cursor].order < latePass_.endOrder;
         ++latePass_.cursor) {
        Part* part = lateUpdates_[latePass_.cursor].part;
        if (!part || part->destroyRequested_ || !part->created_ || !part->enableCalled_ || !part->started_) continue;
        Guarded(part, "LateUpdate", [&] { part->LateUpdate(); });
        if (!part->hasLateUpdate_ && lateUpdates_[latePass_.cursor].part == part)
            LeavePass(lateUpdates_, part, &Part::lateUpdateIndex_, nullLateUpdates_);
    }
    latePass_.running = false;
}

void Scene::Frame(float unscaledDelta) {
    time_.BeginFrame(unscaledDelta);
    if (backend_) backend_->PollInput(*this);
    RunUpdates();
    routines_.StepAll(time_);
    RunLateUpdates();
    if (backend_) backend_->Draw(*this);
    // Last, so a node destroyed during the frame is still in the tree when Draw runs.
    FlushDestroyed();
}

void Scene::RunFrames(std::int64_t frames, Clock& clock) {
    for (std::int64_t i = 0; i < frames; ++i) Frame(clock.NextFrameDelta());
}

bool Scene::RunUntil(const std::function<bool()>& done, std::int64_t maxFrames, Clock& clock) {
    for (std::int64_t i = 0; i < maxFrames; ++i) {
        Frame(clock.NextFrameDelta());
        if (done()) return true;
    }
    // The only check when maxFrames is 0. Otherwise `done` is asked a second time after the last
    // frame, so it should not count its calls.
    return done();
}

void Scene::EndPart(Part* part) {
    if (part->enableCalled_) {
        // Each flag is cleared before its hook, so a second EndPart runs neither again. That
        // happens when a part and its node are both queued in one round.
        part->enableCalled_ = false;
        Guarded(part, "OnDisable", [&] { part->OnDisable(); });
    }
    if (part->created_) {
        part->created_ = false;
        Guarded(part, "OnDestroy", [&] { part->OnDestroy(); });
    }
    // Comes after the hooks, so a routine started by one of them is stopped too.
    part->StopAllRoutines();
    UnregisterPart(part);
}

void Scene::EndTree(Node* node) {
    // Parent before children: a part's OnDestroy still sees its children alive.
    for (std::size_t i = 0; i < node->parts_.size(); ++i) EndPart(node->parts_[i].get());
    // Goes by index and rereads the size, since a hook that adds a child may reallocate the
    // vector.
    for (std::size_t i = 0; i < node->children_.size(); ++i) EndTree(node->children_[i].get());
}

std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == node) {
            // Ownership is moved out before the erase, which would otherwise free the tree.
            std::unique_ptr<Node> owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

std::unique_ptr<Node> Scene::DetachDestroyed(Node* node) {
    return node->parent_ ? node->parent_->DetachChild(node) : TakeRoot(node);
}

void Scene::DestroyPartNow(Part* part) {
    Node* node = part->node_;
    auto& list = node->parts_;
    const auto it = std::find_if(list.begin(), list.end(), [part](const auto& p) { return p.get() == part; });
    if (it != list.end()) list.erase(it);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is pending. The hooks of a round run
    // first, then the frames of the routines they stopped are freed, and only then the objects,
    // so nothing a routine holds outlives what it points at.
    while (!pendingNodes_.empty() || !pendingParts_.empty()) {
        std::vector<Part*> parts;
        for (const Handle<Part>& h : std::exchange(pendingParts_, {}))
            if (Part* p = h.get()) {
                EndPart(p);
                parts.push_back(p);
            }
        std::vector<Node*> nodes;
        // The queue is emptied before the walk. A node destroyed by a hook in the part loop above
        // still joins this round; one destroyed by a hook in this loop waits for the next.
        for (const Handle<Node>& h : std::exchange(pendingNodes_, {}))
            if (Node* n = h.get()) {
                EndTree(n);
                nodes.push_back(n);
            }
        routines_.FreeStopped();
        for (Part* p : parts) DestroyPartNow(p);
        // Holds each detached tree until the round is over, so no node is freed while others are
        // still being detached.
        std::vector<std::unique_ptr<Node>> freed;
        for (Node* n : nodes) freed.push_back(DetachDestroyed(n));
        // `freed` goes here; every handle to those trees now reads as absent.
    }
    CompactUpdateLists();
}

void Scene::CompactUpdateLists() {
    const auto gone = [](const UpdateEntry& e) { return e.part == nullptr; };
    // Sweeps only when at least a quarter of the entries are null: of 100 entries, 25 nulls
    // trigger it and 24 do not. Entries shift down, so the stored indexes are rewritten; both
    // passes are over by then, so no cursor needs correcting.
    if (nullUpdates_ > 0 && nullUpdates_ * 4 >= updates_.size()) {
        std::erase_if(updates_, gone);
        for (std::size_t i = 0; i < updates_.size(); ++i) updates_[i].part->updateIndex_ = i;
        nullUpdates_ = 0;
    }
    if (nullLateUpdates_ > 0 && nullLateUpdates_ * 4 >= lateUpdates_.size()) {
        std::erase_if(lateUpdates_, gone);
        for (std::size_t i = 0; i < lateUpdates_.size(); ++i) lateUpdates_[i].part->lateUpdateIndex_ = i;
        nullLateUpdates_ = 0;
    }
}

}  // namespace cascade
