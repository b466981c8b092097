#include "rules/control_assistant.h"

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

Slot* ControlAssistant::SlotAtPoint(Vector2 point) {
    const Project* project = Project::main();
    const float half = (project ? project->slot_offset : 0.7f) * 0.5f;
    for (Slot* slot : Slot::all()) {
        if (!slot->node() || !slot->node()->activeInHierarchy()) continue;
        const Vector3 centre = slot->node()->position();
        // Half-open on the far sides, so a point on a shared edge belongs to one slot only.
        if (point.x >= centre.x - half && point.x < centre.x + half && point.y >= centre.y - half &&
            point.y < centre.y + half)
            return slot;
    }
    return nullptr;
}

}  // namespace cascade
