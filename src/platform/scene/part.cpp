/*
 * Connects a part to the node it hangs on and, through it, to the scene, with neutral answers when
 * there is neither. Enabling is passed to the node, which decides on the hooks. Routines run in
 * the scene, while the part keeps handles so that it can stop them.
 */
#include "platform/scene/part.h"

#include "platform/log.h"
#include "platform/scene/node.h"
#include "platform/scene/part_class.h"
#include "platform/scene/scene.h"

namespace cascade {

const PartClass& Part::StaticClass() {
    static const PartClass& cls = PartClass::Register("Part", nullptr, true, nullptr, nullptr);
    return cls;
}

const PartClass& Part::Class() const { return StaticClass(); }

Part::Part() = default;

Part::~Part() {
    for (const RoutineHandle& r : routines_) r.Stop();
}

// The empty hooks mark the part as having nothing to do, so the scene stops calling them.
void Part::Update() { hasUpdate_ = false; }
void Part::LateUpdate() { hasLateUpdate_ = false; }

void Part::SetUpdating(bool updating) {
    if (hasUpdate_ == updating) return;
    hasUpdate_ = updating;
    // A part without an update index has to join the list again; one that still has its index
    // needs only the flag.
    if (updating && updateIndex_ == kNoIndex && registered_) scene()->RejoinUpdates(this);
}

const std::string& Part::name() const {
    static const std::string kNone;
    return node_ ? node_->name() : kNone;
}

Scene* Part::scene() const { return node_ ? node_->scene() : nullptr; }

void Part::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_) node_->RefreshEnabledRecursive();
}

bool Part::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

bool Part::isBeingDestroyed() const { return destroyRequested_; }

const Time& Part::time() const {
    static const Time kZero;
    const Scene* s = scene();
    return s ? s->time() : kZero;
}

RoutineHandle Part::StartRoutine(Routine routine) {
    Scene* s = scene();
    if (!s || !node_->activeInHierarchy() || destroyRequested_) {
        Log::Error("Routine couldn't be started because \"{}\" is not active in a scene", name());
        return {};
    }
    // Finished routines are dropped at each start, so the list does not grow over a long life.
    std::erase_if(routines_, [](const RoutineHandle& r) { return !r.IsRunning(); });
    RoutineHandle handle = s->routines().Start(std::move(routine), this, s->time());
    // A routine may already be over when Start returns; its handle is not kept.
    if (handle.IsRunning()) routines_.push_back(handle);
    return handle;
}

void Part::StopAllRoutines() {
    for (const RoutineHandle& r : routines_) r.Stop();
    routines_.clear();
}

}  // namespace cascade
