// DeepLevelEdges: the two horizontal edges that mark the window of a deep level. Made by the session
// when a deep level is prepared; from level start to level end its routine keeps `top` on the upper
// boundary of the window's top row and `bottom` on the lower boundary of its bottom row, gliding both
// on unscaled time whenever the window moves.
#pragma once

#include "core/area.h"
#include "core/live_content.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"

namespace cascade {

class DeepLevelEdges : public ILiveContent {
    CASCADE_PART(DeepLevelEdges)
public:
    // Speed of the edges, in slot widths per second.
    static constexpr float kSpeed = 9.0f;

    // Authored: the nodes of the two edges.
    Handle<Node> top;
    Handle<Node> bottom;

    // Subscribes to the level start (starts the edge routine) and the level end.
    void Initialize() override;
    // Stops following the window and hides both edges.
    void OnLevelEnd();
    // Puts `edge` on the row boundary `target` (in rows), or moves it toward it by one frame's
    // step; true when it is there.
    bool MoveEdge(Node* edge, int target, bool immediate);

    bool following() const { return routine_.IsRunning(); }

protected:
    void OnDestroy() override;

private:
    static Routine Follow(Handle<DeepLevelEdges> edges);
    void Unsubscribe();

    RoutineHandle routine_;
    int startListener_ = 0;
    int endListener_ = 0;
};

}  // namespace cascade
