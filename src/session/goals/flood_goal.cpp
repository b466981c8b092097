/*
 * Keeps a water level in rows and turns the fall direction of the slots around it. SetInfo loads
 * the level and subscribes; a destroyed float piece then flies to the counter, and only on landing
 * does it raise the level, reapply the directions and start the picture moving. Completion
 * compares the level with the session's field height.
 */
#include "session/goals/flood_goal.h"

#include <cmath>

#include "content/slot_piece.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "level/level_goal_info.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(FloodGoal, ILevelGoal, [](auto& f) {
    f.Add("counter", &FloodGoal::counter)
        .Add("collectionEffect", &FloodGoal::collectionEffect)
        .Add("sodaChip", &FloodGoal::sodaChip)
        .Add("sodaLevel", &FloodGoal::sodaLevel);
})

namespace {
float SlotOffset() {
    const Project* project = Project::main();
    return project ? project->slot_offset : 0.7f;
}
}  // namespace

int FloodGoal::TargetOf(const LevelDesign& design) { return design.deep ? design.deepHeight : design.height(); }

// Without a session this is 0, so IsComplete holds and OnPrepareToDestroy collects nothing.
int FloodGoal::Target() const {
    const SessionInfo* session = SessionInfo::current();
    return session ? TargetOf(session->design()) : 0;
}

void FloodGoal::SetInfo(const LevelGoalInfo& record, SessionInfo*) {
    // Drops earlier subscriptions first, so a repeated SetInfo does not count one piece twice.
    StopListening();
    count = RequiredInt(record, count_parameter);
    Listen(Project::onSlotContentPrepareToDestroy(), [this](ISlotContent* piece) { OnPrepareToDestroy(piece); });
    ApplyWaterLevel();
    if (Node* water = sodaLevel.get()) water->SetActive(false);
    Listen(Project::onLevelStart(), [this] { OnLevelStart(); });
}

void FloodGoal::OnLevelStart() {
    // The field is built after the bake, so the water is applied again once it exists.
    ApplyWaterLevel();
    if (Node* water = sodaLevel.get()) water->SetActive(true);
    StartSurface();
}

// With count 3 the surface is row 2: rows 0 and 1 fall to the top, row 2 gets no direction, rows
// from 3 fall to the bottom.
void FloodGoal::ApplyWaterLevel() {
    const int surface = count - 1;
    const std::vector<Slot*> slots = Slot::all();
    for (Slot* slot : slots) {
        if (slot->y() == surface) slot->falling.clear();
        else slot->falling = {{slot->y() < surface ? Side::Top : Side::Bottom, nullptr}};
    }
    // A separate pass, so every slot has its new direction before the first one is calculated.
    for (Slot* slot : slots) slot->CulculateFallingSlot();
}

void FloodGoal::OnPrepareToDestroy(ISlotContent* piece) {
    const ISlotContent* prototype = sodaChip.get();
    if (!piece || !prototype || !piece->EqualContent(prototype)) return;
    // Pieces in flight have not raised count yet, so they are added here. With a target of 9,
    // count 7 and two in flight, a third piece is ignored.
    if (IsComplete() || count + InFlight(0) >= Target()) return;
    Collect(collectionEffect.get(), piece->node(), piece->node()->position(), _counter.get(), ItemColor::Uncolored,
            false, 0, [this] {
                ++count;
                ApplyWaterLevel();
                StartSurface();
            });
}

void FloodGoal::StartSurface() {
    // A running routine rereads count every frame, so it follows a new level without a restart.
    if (!sodaLevel || surface_.IsRunning() || !node() || !node()->activeInHierarchy()) return;
    surface_ = StartRoutine(SurfaceRoutine());
}

Routine FloodGoal::SurfaceRoutine() {
    // The handle is resolved again each frame, which ends the routine if the picture is gone.
    while (Node* water = sodaLevel.get()) {
        const float offset = SlotOffset();
        const float height = static_cast<float>(count) * offset;
        Vector3 p = water->localPosition();
        if (p.y == height) break;
        // Five rows per second: with an offset of 0.7, a frame of 0.02 s moves 0.07.
        const float step = 5.0f * offset * time().deltaTime;
        // The last step lands on height itself, so the exact comparison above can end the loop.
        p.y = std::abs(height - p.y) <= step ? height : p.y + (height > p.y ? step : -step);
        water->SetLocalPosition(p);
        co_yield NextFrame{};
    }
}

bool FloodGoal::IsComplete() { return count >= Target(); }
bool FloodGoal::IsFailed() { return false; }

std::vector<TargetCounter*> FloodGoal::GetCurrentCounters(SessionInfo*) {
    TargetCounter* c = MakeCounter(counter.get());
    _counter = c;
    if (!c) return {};
    return {c};
}

std::vector<TargetCounter*> FloodGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                          const LevelGoalInfo& record, PreviewType type) {
    // Uses the given design and record, not the running session: 20 rows with a starting level of
    // 4 show 16.
    const int rows = TargetOf(design) - OptionalInt(record, count_parameter);
    TargetCounter* c = MakePreviewCounter(counter.get(), goal, type, std::to_string(rows));
    if (!c) return {};
    return {c};
}

void FloodGoal::ShowValue(TargetCounter* shown) {
    if (!shown) return;
    const int rows = Target() - count;
    if (rows <= 0) shown->Complete();
    else shown->ShowValue(std::to_string(rows));
}

int FloodGoal::ChangeDeepIndex() {
    const SessionInfo* session = SessionInfo::current();
    // The result is a shift relative to the current deepIndex. With count 10, deepIndex 3 and
    // height 9 it is 7 - 4 = 3; at deepIndex 6 it is 0.
    if (!session) return 0;
    // Keeps the surface in the middle of the window.
    return (count - session->deepIndex) - session->design().height() / 2;
}

void FloodGoal::Serialize(pugi::xml_node element) const { element.append_attribute(count_parameter).set_value(count); }

void FloodGoal::Deserialize(pugi::xml_node element, LevelGoalInfo& record) const {
    record.Parameter(count_parameter).SetInt(LevelXml::RequiredInt(element, count_parameter));
}

}  // namespace cascade
