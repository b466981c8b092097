// Scene: the tree of live nodes, the frame time, the routine scheduler and the frame loop.
//
// One frame:  poll input → Update hooks → routines → LateUpdate hooks → draw → end-of-frame
// destruction. The window back end and the null (headless) back end run the same loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/routine_scheduler.h"
#include "platform/scene/node.h"
#include "platform/scene/world_state.h"
#include "platform/time/time.h"

namespace cascade {

// What a frame asks of the platform: input before the updates, drawing after them.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    virtual void PollInput(Scene&) {}
    virtual void Draw(Scene&) {}
    virtual bool quitRequested() const { return false; }
};

// Headless: no input, nothing drawn.
class NullBackend final : public FrameBackend {};

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene created last that still exists; where prototypes are copied to and whose state
    // the game reads.
    static Scene* active();

    // The game state kept by this scene (see WorldState); it ends with the scene.
    WorldState& state() { return state_; }

    const std::string& name() const { return name_; }

    // A new empty node, under `parent` or as a root.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Copies a node tree (usually a prototype) into this scene; its parts' hooks run.
    Node* Instantiate(const Node& prototype, Node* parent = nullptr);
    // Takes a detached tree into this scene.
    Node* Adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);

    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    // A root by name, or a path "root/child/grandchild"; nullptr when none.
    Node* Find(std::string_view path) const;

    // Both take effect at the end of the frame.
    void Destroy(Node* node);
    void Destroy(Part* part);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }

    void SetBackend(FrameBackend* backend) { backend_ = backend; }
    FrameBackend* backend() const { return backend_; }

    // One whole frame that lasted `unscaledDelta` seconds.
    void Frame(float unscaledDelta);
    // Frames from `clock` until `frames` have run.
    void RunFrames(std::int64_t frames, Clock& clock);
    // Frames from `clock` until `done` holds (checked after each frame) or `maxFrames` ran;
    // returns whether `done` held.
    bool RunUntil(const std::function<bool()>& done, std::int64_t maxFrames, Clock& clock);

    // Live parts in the scene, and how many of them the frame's Update pass visits: those enabled
    // and active that still wait for Start or have work in Update.
    std::size_t partCount() const { return partCount_; }
    std::size_t updatedPartCount() const { return updates_.size() - nullUpdates_; }

private:
    friend class Node;
    friend class Part;

    void RegisterPart(Part* part);
    void UnregisterPart(Part* part);
    void CreateTree(Node* root);
    void CreatePart(Part* part);
    struct UpdateEntry {
        Part* part;           // null once it left; the entry goes when the frame ends
        std::uint64_t order;  // the part's joining order; the lists stay sorted by it
    };
    // A pass over one list: where it is, and the joining order from which parts wait for the next.
    struct Pass {
        bool running = false;
        std::size_t cursor = 0;
        std::uint64_t endOrder = 0;
    };

    void RunUpdates();
    void RunLateUpdates();
    void RejoinUpdates(Part* part);
    void SyncRunnable(Part* part);
    static void JoinPass(std::vector<UpdateEntry>& list, Part* part, std::size_t Part::*index, Pass& pass);
    static void LeavePass(std::vector<UpdateEntry>& list, Part* part, std::size_t Part::*index, std::size_t& nulls);
    void FlushDestroyed();
    void CompactUpdateLists();
    std::unique_ptr<Node> DetachDestroyed(Node* node);
    void DestroyPartNow(Part* part);
    void EndTree(Node* node);
    void EndPart(Part* part);
    std::unique_ptr<Node> TakeRoot(Node* node);

    std::string name_;
    WorldState state_;
    Time time_;
    RoutineScheduler routines_;
    FrameBackend* backend_ = nullptr;
    std::vector<std::unique_ptr<Node>> roots_;
    // In joining order; a part leaves them (its entry turns null until the frame ends) once it
    // shows it has nothing to do there.
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> lateUpdates_;
    std::uint64_t nextJoinOrder_ = 0;
    Pass updatePass_;
    Pass latePass_;
    std::size_t nullUpdates_ = 0;
    std::size_t nullLateUpdates_ = 0;
    std::size_t partCount_ = 0;
    std::vector<Handle<Node>> pendingNodes_;
    std::vector<Handle<Part>> pendingParts_;
};

}  // namespace cascade
