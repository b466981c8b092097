// Part: a behaviour attached to a node. Every class the game places "on an object" derives from it.
//
// Hooks, in the order the engine calls them:
//   OnCreate   once, when the part is in a scene and its fields are set (a copied tree: after the
//              whole tree is copied)
//   OnEnable   each time it becomes enabled while its node is active in the hierarchy
//   Start      once, before its first Update
//   Update     every frame; then the routines are stepped; then
//   LateUpdate every frame
// A class that does not override Update or LateUpdate costs nothing per frame: the engine drops it
// from that pass after the first call reaches the empty base hook. A part whose Update has nothing
// to do for a while calls SetUpdating(false) and SetUpdating(true) when it has again; it then
// rejoins the pass at its old place, so parts update in the same order as if it had never left.
//   OnDisable  each time it stops being enabled and active (and before OnDestroy)
//   OnDestroy  once, at the end of the frame in which it or its node was destroyed
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/routine_scheduler.h"
#include "platform/scene/object.h"

namespace cascade {

class Node;
class PartClass;
class Scene;

class Part : public Object {
public:
    Part();
    ~Part() override;

    static const PartClass& StaticClass();
    virtual const PartClass& Class() const;

    Node* node() const { return node_; }
    const std::string& name() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy() was called on it or its node; it gets no more updates and its routines are over.
    bool isBeingDestroyed() const;

    // The scene's frame time; a zero time for a part outside any scene.
    const Time& time() const;

    // Runs the routine's first step now, then once per frame. Refused (logged, empty handle) when
    // the node is not active in the hierarchy. The routine stops when the node is destroyed or
    // deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Sibling parts.
    template <typename T>
    T* GetPart() const;

    // Whether the scene calls Update (see above).
    void SetUpdating(bool updating);

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A node was attached under this part's node.
    virtual void ChildAttached(Node&) {}

private:
    friend class Node;
    friend class Scene;

    // Called when the part joins a scene, before OnCreate; managers take their `main` here.
    virtual void JoinedScene() {}

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    // Where the part sits in its scene's update lists; kNoIndex when it is not there.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    std::uint64_t joinOrder_ = 0;
    std::size_t updateIndex_ = kNoIndex;
    std::size_t lateUpdateIndex_ = kNoIndex;
    bool registered_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    std::vector<RoutineHandle> routines_;
};

}  // namespace cascade
