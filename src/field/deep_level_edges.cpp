/*
 * Keeps two marker nodes on the top and bottom boundaries of the session's active area. A level
 * start launches a routine that places both edges at once, then compares the area each frame with
 * the one the edges last reached. When the two differ, it calls MoveEdge for both edges frame by
 * frame until both report arrival. A level end stops the routine and hides the nodes.
 */
#include "field/deep_level_edges.h"

#include "field/game_camera.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(DeepLevelEdges, ILiveContent, [](auto& fields) {
    fields.Add("top", &DeepLevelEdges::top).Add("bottom", &DeepLevelEdges::bottom);
})

void DeepLevelEdges::Initialize() {
    ILiveContent::Initialize();
    // Drops listeners left by an earlier call, so that a level start does not launch the routine
    // twice.
    Unsubscribe();
    const Handle<DeepLevelEdges> self(this);
    startListener_ = Project::onLevelStart().AddListener([self] {
        if (!self) return;
        self->routine_.Stop();
        self->routine_ = self->StartRoutine(Follow(self));
    });
    endListener_ = Project::onLevelEnd().AddListener([self] {
        if (self) self->OnLevelEnd();
    });
}

void DeepLevelEdges::OnLevelEnd() {
    routine_.Stop();
    routine_ = {};
    if (top) top->SetActive(false);
    if (bottom) bottom->SetActive(false);
}

bool DeepLevelEdges::MoveEdge(Node* edge, int target, bool immediate) {
    // A missing edge counts as arrived; otherwise the glide in Follow would never end.
    if (!edge) return true;
    const float s = GameCamera::SlotOffset();
    // With a slot offset of 0.7, a top row of 8 gives target 9 and y = 6.3, while a bottom row of
    // 0 gives y = 0.
    const Vector3 destination{0.0f, static_cast<float>(target) * s, 0.0f};
    if (immediate) {
        edge->SetPosition(destination);
    } else {
        const float step = time().unscaledDeltaTime * kSpeed * s;
        edge->SetPosition(Vector3::MoveTowards(edge->position(), destination, step));
    }
    // Within a hair: placing a node under a parent may round its world position.
    return Vector3::Distance(edge->position(), destination) <= 1e-5f;
}

Routine DeepLevelEdges::Follow(Handle<DeepLevelEdges> edges) {
    const SessionInfo* session = SessionInfo::current();
    if (!session) co_return;
    if (edges->top) edges->top->SetActive(true);
    if (edges->bottom) edges->bottom->SetActive(true);
    area window = session->activeArea();
    edges->MoveEdge(edges->top.get(), window.up() + 1, true);
    edges->MoveEdge(edges->bottom.get(), window.down(), true);

    while (edges) {
        co_yield NextFrame{};
        session = SessionInfo::current();
        if (!edges || !session || session->activeArea() == window) continue;
        // Both edges step in every frame of the glide, toward the window as it is now.
        while (edges && session) {
            const area& now = session->activeArea();
            const bool topThere = edges->MoveEdge(edges->top.get(), now.up() + 1, false);
            const bool bottomThere = edges->MoveEdge(edges->bottom.get(), now.down(), false);
            if (topThere && bottomThere) {
                // Recorded only when both edges have arrived, so the outer loop then idles until
                // the area differs from this one.
                window = now;
                break;
            }
            co_yield NextFrame{};
            session = SessionInfo::current();
        }
    }
}

void DeepLevelEdges::Unsubscribe() {
    if (startListener_) Project::onLevelStart().RemoveListener(startListener_);
    if (endListener_) Project::onLevelEnd().RemoveListener(endListener_);
    // Zero means no listener, so calling this again removes nothing.
    startListener_ = endListener_ = 0;
}

void DeepLevelEdges::OnDestroy() { Unsubscribe(); }

}  // namespace cascade
