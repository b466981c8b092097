/*
 * Keeps the list of pieces in play, held by the WorldState, and compares pieces by prototype. Add
 * enrolls a piece at the end; Kill takes it out, runs its hook and destroys its node. Queries walk
 * the same list through handles that may have gone null.
 */
#include "core/live_content.h"
#include "platform/scene/world_state.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace cascade {

CASCADE_REGISTER_PART(ILiveContent, Part, CASCADE_NO_FIELDS)

namespace {
struct LiveContentList {
    std::vector<Handle<ILiveContent>> list;
};
}  // namespace

std::vector<Handle<ILiveContent>>& ILiveContent::all() { return WorldState::Of<LiveContentList>().list; }

void ILiveContent::Add(ILiveContent* piece) {
    if (!piece) return;
    piece->Initialize();
    // Enrolled only after Initialize, so a GetAll made inside it misses this piece.
    all().emplace_back(piece);
    piece->listed_ = true;
}

void ILiveContent::Kill() {
    if (listed_) {
        auto& list = all();
        const auto it = std::find_if(list.begin(), list.end(), [this](const auto& h) { return h.get() == this; });
        if (it != list.end()) list.erase(it);
        listed_ = false;
    }
    // By now the piece is unlisted, so OnKill sees isListed() as false.
    OnKill();
    if (node()) node()->Destroy();
}

void ILiveContent::KillEverything() {
    // Taken out of the list first: otherwise each Kill searches and shifts the whole list, and removing
    // a field of N pieces costs N².
    std::vector<Handle<ILiveContent>> snapshot;
    snapshot.swap(all());
    for (const Handle<ILiveContent>& h : snapshot)
        if (ILiveContent* piece = h.get()) piece->Kill();
    all().clear();
}

bool ILiveContent::EqualContent(const ILiveContent* other) const {
    if (!other) return false;
    if (other == this) return true;
    const Node* mine = original.get();
    const Node* theirs = other->original.get();
    // The null checks keep two pieces without prototypes from matching.
    if (mine && theirs && mine == theirs) return true;
    return (mine && mine == other->node()) || (theirs && theirs == node());
}

bool ILiveContent::Search(const ILiveContent* piece, const PartClass& cls, const Node* originalNode,
                          const std::function<bool(const ILiveContent*)>& condition) {
    if (!piece) return false;
    // A null originalNode accepts copies of any prototype.
    if (originalNode && piece->original.get() != originalNode) return false;
    if (!piece->Class().IsA(cls)) return false;
    return !condition || condition(piece);
}

}  // namespace cascade
