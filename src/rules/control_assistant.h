// ControlAssistant: the input manager of the level scene. Once per frame it turns the pointer (touch or
// mouse) into one call of the current rule's Control, or, while a booster waits for a target, into a
// click on a slot. The input sources are plain functions, so the window back end or a headless test
// drives the pointer; the default sources report no input at all.
#pragma once

#include <functional>

#include "core/event.h"
#include "core/singleton_assistant.h"
#include "platform/math.h"
#include "platform/routine/routine.h"

namespace cascade {

class LevelRule;
class Slot;

class ControlAssistant : public SingletonAssistant<ControlAssistant> {
    CASCADE_PART(ControlAssistant)
public:
    enum class ControlMode : int { Regular = 0, Click = 1, Autopilot = 2 };

    bool isMobilePlatform = false;
    // True in the frame a touch or press begins.
    std::function<bool()> isBegan = [] { return false; };
    // True while a touch or press is held.
    std::function<bool()> isPress = [] { return false; };
    // The field point under the touch or pointer.
    std::function<Vector2()> getPoint = [] { return Vector2{}; };
    // The pointer is over an interface element.
    std::function<bool()> IsOverUI = [] { return false; };

    ControlMode currentMode = ControlMode::Regular;
    // Receives the slot clicked in Click mode (null when the point hits no slot).
    Event<Slot*> onClick;
    // The slot found by the last point test.
    Handle<Slot> hit;

    // The input routine of one level, started by the rule's Run.
    Routine ControlRoutine(LevelRule* rule);
    // Play is possible: time runs, a session exists and it is playing.
    bool IsControl() const;
    void ClickControl();
    // The slot under the current point; none while nothing is pressed.
    Slot* GetSlotFromTouch();
    void ChangeMode(ControlMode mode) { currentMode = mode; }
    ControlMode GetMode() const { return currentMode; }

    // The slot whose square of side slot_offset, centred on the slot, contains the field point.
    static Slot* SlotAtPoint(Vector2 point);
};

}  // namespace cascade
