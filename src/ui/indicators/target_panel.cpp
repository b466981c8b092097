/*
 * Turns level goals into a centred row of counter nodes. Rebuild destroys the old children, asks
 * the virtual EmitCounters for new counters, then parents, scales and places them. The base panel
 * takes the running session's goals and subscribes their counters to updates, while the preview
 * pairs goals with the selected level's records and subscribes nothing. CounterText then copies a
 * counter's text to the screen.
 */
#include "ui/indicators/target_panel.h"

#include "core/content.h"
#include "level/level_design.h"
#include "platform/scene/node.h"
#include "session/goals/target_counter.h"
#include "session/session_info.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_text.h"

namespace cascade {

CASCADE_REGISTER_PART(TargetPanel, Part, [](auto& fields) { fields.Add("spacing", &TargetPanel::spacing); })
CASCADE_REGISTER_PART(TargetPanelPreview, TargetPanel, [](auto& fields) { fields.Add("type", &TargetPanelPreview::type); })
CASCADE_REGISTER_PART(CounterText, Part, CASCADE_NO_FIELDS)

std::vector<TargetCounter*> TargetPanel::EmitCounters() {
    std::vector<TargetCounter*> out;
    SessionInfo* session = SessionInfo::current();
    if (!session) return out;
    for (ILevelGoal* goal : session->GetGoals()) {
        if (!goal) continue;
        for (TargetCounter* counter : goal->GetCurrentCounters(session)) {
            if (!counter) continue;
            // Subscribing comes before ForceUpdateCounters below, so the forced update can reach
            // the new counters and they do not start without a value.
            goal->SubsribeToUpdate(counter);
            out.push_back(counter);
        }
        goal->ForceUpdateCounters();
    }
    return out;
}

std::vector<TargetCounter*> TargetPanelPreview::EmitCounters() {
    std::vector<TargetCounter*> out;
    const std::shared_ptr<LevelDesign>& selected = LevelDesign::selected();
    SessionInfo* session = SessionInfo::current();
    if (!selected) return out;
    std::vector<ILevelGoal*> goals;
    if (type == PreviewType::Current) {
        if (session) goals = session->GetGoals();
    } else {
        // The registry's goal prototypes that the level has, in the registry's order.
        for (ILevelGoal* prototype : Content::GetPrefabList<ILevelGoal>()) {
            for (const LevelGoalInfo& record : selected->goals)
                if (record.prototype && prototype->EqualContent(record.prototype.get())) {
                    goals.push_back(prototype);
                    // Stopping at the first match lists a prototype once, even if several records
                    // equal it.
                    break;
                }
        }
    }
    for (ILevelGoal* goal : goals) {
        // A goal takes its numbers from the first record with equal content; a goal without such a
        // record adds no counters.
        for (const LevelGoalInfo& record : selected->goals) {
            if (!record.prototype || !goal->EqualContent(record.prototype.get())) continue;
            for (TargetCounter* counter : goal->GetPreviewCounters(goal, *selected, record, type))
                if (counter) out.push_back(counter);
            break;
        }
    }
    return out;
}

void TargetPanel::Rebuild() {
    for (const auto& child : node()->children()) child->Destroy();
    const std::vector<TargetCounter*> counters = EmitCounters();
    // More counters than the panel's width holds at `spacing` are drawn smaller, closer together.
    float step = spacing, scale = 1.0f;
    const RectTransform* own = GetPart<RectTransform>();
    // A laid-out width wins and sizeDelta.x stands in while it is not positive. With no
    // RectTransform the width is 0, which turns the shrinking off.
    const float width = own ? (own->rect.width > 0.0f ? own->rect.width : own->sizeDelta.x) : 0.0f;
    if (width > 0.0f && step * static_cast<float>(counters.size()) > width) {
        // Four counters at spacing 190 need 760 units; a panel 570 wide gives a scale of 0.75 and
        // a step of 142.5.
        scale = width / (step * static_cast<float>(counters.size()));
        step *= scale;
    }
    // Centres the row on 0: three counters at step 190 stand at -190, 0 and 190. The empty case is
    // split off because size() is unsigned and 0 - 1 would wrap to a huge number.
    const float first = -step * 0.5f * static_cast<float>(counters.empty() ? 0 : counters.size() - 1);
    for (std::size_t i = 0; i < counters.size(); ++i) {
        Node* n = counters[i]->node();
        // The parent is set first because the local position and scale below count relative to it.
        n->SetParent(node());
        n->SetLocalPosition({0.0f, 0.0f, 0.0f});
        n->SetLocalScale({scale, scale, 1.0f});
        if (auto* rt = n->GetPart<RectTransform>()) rt->anchoredPosition = {first + step * static_cast<float>(i), 0.0f};
        // The goals pushed their values after the counters were made.
        for (CounterText* text : n->GetPartsInChildren<CounterText>()) text->Refresh();
    }
}

void CounterText::Refresh() {
    const TargetCounter* counter = node()->GetPartInParent<TargetCounter>();
    UiText* text = GetPart<UiText>();
    // Update calls this every frame, so the text is assigned just when it differs.
    if (counter && text && text->text != counter->text) text->text = counter->text;
}

}  // namespace cascade
