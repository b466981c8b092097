// The goals of a session as the in-game frame and the debug panel show them: per colour to collect,
// the chip's picture and the count left; any other goal by its name.
#pragma once

#include <string>
#include <vector>

namespace cascade {

class SessionInfo;

struct GoalSummary {
    std::string picture;  // the chip picture of a colour goal; empty for any other goal
    std::string name;     // the colour's or the goal's name
    std::string text;     // the count left, or the goal's name
    bool done = false;
};

std::vector<GoalSummary> SummarizeGoals(const SessionInfo& session);

}  // namespace cascade
