/*
 * Builds a design's field in a live scene, counts what came out and takes it down again within one
 * call. CheckField makes a fresh session the current one, runs the field builder through Drive on
 * a temporary host node and steps the scene until Drive raises its flag. The checks read the
 * global slot list, so they must come before RemoveField.
 */
#include "session/field_check.h"

#include <exception>
#include <memory>

#include <fmt/format.h>

#include "content/slot_piece.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/scene/routine_host.h"
#include "session/session_info.h"

namespace cascade {
namespace {

// Turns an exception into text in `error` and sets `done` on either outcome. Both refer to
// CheckField's locals, so this routine must not outlast that call.
Routine Drive(Routine inner, const Scene& scene, bool& done, std::string& error) {
    try {
        while (inner.Step(scene.time())) co_yield NextFrame{};
    } catch (const std::exception& e) {
        error = e.what();
    }
    done = true;
}

}  // namespace

FieldCheckResult CheckField(GameWorld& world, const LevelDesign& design) {
    FieldCheckResult result;
    Scene& scene = world.scene();
    auto session = std::make_shared<SessionInfo>(design);
    SessionInfo::SetCurrent(session);

    Node* host = scene.CreateNode("FieldCheck");
    bool done = false;
    FixedClock clock;
    const std::int64_t startFrame = scene.time().frameCount;
    host->AddPart<RoutineHost>()->StartRoutine(Drive(world.field().CreateField(), scene, done, result.error));
    if (!done) scene.RunUntil([&] { return done; }, 60 * 60, clock);
    result.frames = static_cast<int>(scene.time().frameCount - startFrame);

    if (!done) {
        result.error = "the field was not built within 60 seconds";
    } else if (result.error.empty()) {
        result.slots = static_cast<int>(Slot::all().size());
        for (Slot* slot : Slot::all())
            if (slot->chip()) ++result.chips;
        for (const SlotSettings& s : session->design().slots) {
            if (!Slot::HasSlot(s.position)) {
                result.error = fmt::format("no slot was made at {}", s.position.ToString());
                break;
            }
        }
        // Every designed position exists by now, so a different total means extra slots or a
        // position designed twice.
        if (result.error.empty() && result.slots != static_cast<int>(session->design().slots.size()))
            result.error = fmt::format("{} slots designed but {} made", session->design().slots.size(), result.slots);
    }
    result.ok = result.error.empty();

    world.field().RemoveField();
    host->Destroy();
    scene.Frame(clock.NextFrameDelta());
    SessionInfo::SetCurrent(nullptr);
    return result;
}

}  // namespace cascade
