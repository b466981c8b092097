#include "platform/scene/scene.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"

namespace cascade {
namespace {

Scene*& ActiveScene() {
    static Scene* active = nullptr;
    return active;
}

// A failing hook is logged and the frame goes on, as one broken piece must not stop the game.
template <typename F>
void Guarded(const Part* part, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}.{} of \"{}\" failed: {}", part->Class().name(), hook, part->name(), e.what());
    }
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) { ActiveScene() = this; }

Scene::~Scene() {
    tearingDown_ = true;
    for (const auto& root : roots_) EndTree(root.get());
    roots_.clear();
    if (ActiveScene() == this) ActiveScene() = nullptr;
}

Scene* Scene::active() { return ActiveScene(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
    return Adopt(std::make_unique<Node>(std::move(name)), parent);
}

Node* Scene::Instantiate(const Node& prototype, Node* parent) { return Adopt(prototype.Clone(), parent); }

Node* Scene::Adopt(std::unique_ptr<Node> tree, Node* parent) {
    if (parent) return parent->AdoptChild(std::move(tree));
    Node* raw = tree.get();
    raw->parent_ = nullptr;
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
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::RegisterPart(Part* part) {
    part->sceneIndex_ = parts_.size();
    parts_.push_back(part);
}

void Scene::UnregisterPart(Part* part) {
    if (part->sceneIndex_ < parts_.size() && parts_[part->sceneIndex_] == part) {
        parts_[part->sceneIndex_] = nullptr;
        ++nullParts_;
    }
}

void Scene::CreatePart(Part* part) {
    if (part->created_) return;
    part->created_ = true;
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
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (Part* p : created) CreatePart(p);
    root->RefreshEnabledRecursive();
}

std::size_t Scene::partCount() const { return parts_.size() - nullParts_; }

void Scene::Destroy(Node* node) {
    if (!node || node->scene_ != this || node->destroyRequested_) return;
    node->MarkDestroyRecursive();
    pendingNodes_.emplace_back(node);
}

void Scene::Destroy(Part* part) {
    if (!part || part->scene() != this || part->destroyRequested_) return;
    part->destroyRequested_ = true;
    part->StopAllRoutines();
    pendingParts_.emplace_back(part);
}

void Scene::RunUpdates(bool late) {
    const std::size_t count = parts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Part* part = parts_[i];
        if (!part || part->destroyRequested_ || !part->created_ || !part->enableCalled_) continue;
        if (!late) {
            if (!part->started_) {
                part->started_ = true;
                Guarded(part, "Start", [&] { part->Start(); });
                if (parts_[i] != part || part->destroyRequested_ || !part->enableCalled_) continue;
            }
            Guarded(part, "Update", [&] { part->Update(); });
        } else if (part->started_) {
            Guarded(part, "LateUpdate", [&] { part->LateUpdate(); });
        }
    }
}

void Scene::Frame(float unscaledDelta) {
    time_.BeginFrame(unscaledDelta);
    if (backend_) backend_->PollInput(*this);
    RunUpdates(false);
    routines_.StepAll(time_);
    RunUpdates(true);
    if (backend_) backend_->Draw(*this);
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
    return done();
}

void Scene::EndPart(Part* part) {
    if (part->enableCalled_) {
        part->enableCalled_ = false;
        Guarded(part, "OnDisable", [&] { part->OnDisable(); });
    }
    if (part->created_) {
        part->created_ = false;
        Guarded(part, "OnDestroy", [&] { part->OnDestroy(); });
    }
    part->StopAllRoutines();
    UnregisterPart(part);
}

void Scene::EndTree(Node* node) {
    // Parent before children: a part's OnDestroy still sees its children alive.
    for (std::size_t i = 0; i < node->parts_.size(); ++i) EndPart(node->parts_[i].get());
    for (std::size_t i = 0; i < node->children_.size(); ++i) EndTree(node->children_[i].get());
}

std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == node) {
            std::unique_ptr<Node> owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::DestroyNow(Node* node) {
    EndTree(node);
    std::unique_ptr<Node> owned = node->parent_ ? node->parent_->DetachChild(node) : TakeRoot(node);
    // `owned` frees the tree here; every handle to it now reads as absent.
}

void Scene::DestroyPartNow(Part* part) {
    EndPart(part);
    Node* node = part->node_;
    auto& list = node->parts_;
    const auto it = std::find_if(list.begin(), list.end(), [part](const auto& p) { return p.get() == part; });
    if (it != list.end()) list.erase(it);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingNodes_.empty() || !pendingParts_.empty()) {
        auto parts = std::move(pendingParts_);
        pendingParts_.clear();
        for (const Handle<Part>& h : parts)
            if (Part* p = h.get()) DestroyPartNow(p);
        auto nodes = std::move(pendingNodes_);
        pendingNodes_.clear();
        for (const Handle<Node>& h : nodes)
            if (Node* n = h.get()) DestroyNow(n);
    }
    if (nullParts_ > 0 && nullParts_ * 4 >= parts_.size()) {
        std::erase(parts_, nullptr);
        for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i]->sceneIndex_ = i;
        nullParts_ = 0;
    }
}

}  // namespace cascade
