#include "rules/control_assistant.h"

#include <cmath>

#include "core/wait_with_delay.h"
#include "field/slot.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(ControlAssistant, Part, CASCADE_NO_FIELDS)

bool ControlAssistant::IsControl() const {
    if (time().timeScale == 0.0f) return false;
    const SessionInfo* session = SessionInfo::current();
    return session && session->isPlaying;
}

Routine ControlAssistant::ControlRoutine(LevelRule* rulePointer) {
    Handle<LevelRule> rule(rulePointer);
    for (;;) {
        if (!SessionInfo::current() || !rule) co_return;
        // Input resumes only after play has been possible for a moment, so a touch that ends a
        // pause or a popup does not also move a chip.
        co_yield WaitFor(WaitWithDelay([this] { return IsControl(); }, 0.2f));
        while (IsControl()) {
            LevelRule* r = rule.get();
            if (!r) co_return;
            switch (currentMode) {
                case ControlMode::Regular: {
                    const bool pressed = isPress();
                    r->Control(isBegan(), pressed, IsOverUI(), pressed ? getPoint() : Vector2{});
                    break;
                }
                case ControlMode::Click:
                    ClickControl();
                    break;
                case ControlMode::Autopilot:
                    break;
            }
            co_yield NextFrame{};
        }
    }
}

void ControlAssistant::ClickControl() {
    if (!isBegan() || IsOverUI()) return;
    hit = SlotAtPoint(getPoint());
    onClick.Invoke(hit.get());
}

Slot* ControlAssistant::GetSlotFromTouch() {
    if (isMobilePlatform && !isPress()) return nullptr;
    hit = SlotAtPoint(getPoint());
    return hit.get();
}

namespace {

// Half-open on the far sides, so a point on a shared edge belongs to one slot only.
bool Covers(const Slot* slot, Vector2 point, float half) {
    if (!slot || !slot->node() || !slot->node()->activeInHierarchy()) return false;
    const Vector3 centre = slot->node()->position();
    return point.x >= centre.x - half && point.x < centre.x + half && point.y >= centre.y - half &&
           point.y < centre.y + half;
}

}  // namespace

Slot* ControlAssistant::SlotAtPoint(Vector2 point) {
    const Project* project = Project::main();
    const float offset = project ? project->slot_offset : 0.7f;
    const float half = offset * 0.5f;
    // The slots stand on a grid of `offset`; where the field has moved, any slot tells by how much.
    // So the cell under the point is worked out, and only a field turned or scaled out of its grid
    // falls back to asking every slot.
    Slot* any = nullptr;
    for (const Handle<Slot>& h : Slot::allList())
        if ((any = h.get())) break;
    if (!any || !any->node()) return nullptr;
    const Vector3 shift = any->node()->position() - Slot::WorldPositionOf(any->position);
    const int2 cell{static_cast<int>(std::floor((point.x - shift.x) / offset)),
                    static_cast<int>(std::floor((point.y - shift.y) / offset))};
    Slot* candidate = Slot::HasSlot(cell);
    if (!candidate || Covers(candidate, point, half)) return candidate;
    for (Slot* slot : Slot::all())
        if (Covers(slot, point, half)) return slot;
    return nullptr;
}

}  // namespace cascade
