/*
 * Flattens a session's goals into display rows: a colour goal yields one row per colour, another
 * goal a single row, and null goals are skipped.
 */
#include "view/goal_summary.h"

#include <algorithm>

#include "art/picture_names.h"
#include "session/goals/color_collection_goal.h"
#include "session/level_goal.h"
#include "session/session_info.h"

namespace cascade {

std::vector<GoalSummary> SummarizeGoals(const SessionInfo& session) {
    std::vector<GoalSummary> entries;
    for (ILevelGoal* goal : session.GetGoals()) {
        if (const auto* colors = dynamic_cast<const ColorCollectionGoal*>(goal)) {
            for (const auto& [color, remaining] : colors->colorTarget) {
                // The substr start is capped at the name's length, because a start past the end
                // throws.
                const std::string_view picture = art::names::ChipPictureName(color);
                // "chip_red" names the colour "red".
                const std::string_view colorName = picture.substr(std::min<std::size_t>(picture.size(), 5));
                // With 3 left the text is "3" and the row is open; at 0 or below it is done.
                entries.push_back({std::string(picture), std::string(colorName), std::to_string(remaining), remaining <= 0});
            }
        } else if (goal) {
            const std::string name = ILevelGoal::GetName(goal->Class());
            entries.push_back({std::string(), name, name, goal->IsComplete()});
        }
    }
    return entries;
}

}  // namespace cascade
